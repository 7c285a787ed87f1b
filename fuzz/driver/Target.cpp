// The driver's command parser: every line of any input is answered "ok" or "error", on a small
// headless stage. Screenshots are not written (the answer then is an error), so that no input can
// touch a file; long waits are skipped to keep each run short.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/loop/Driver.h"
#include "engine/testing/Headless.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (Engine::Log::SetEcho(false), true);
  (void)quiet;
  Engine::Headless stage(360, 640);
  stage.LoadXml(R"(<scene><object name="Canvas"><CanvasScaler/>
      <object name="Button" size="200,100"><Image/><Button/><object name="Label"><Text>Go</Text></object></object>
      <object name="Hidden" active="false"><Image/></object></object></scene>)");
  stage.RunFrames(1);
  Engine::Driver driver([](const std::string&, std::string&) { return true; });
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  int lines = 0;
  while (std::getline(in, line) && ++lines <= 64 && !driver.QuitRequested()) {
    if (line.rfind("wait", 0) == 0 && std::strtod(line.c_str() + 4, nullptr) > 1) continue;
    std::ostringstream out;
    driver.Execute(line, out);
    const std::string answer = out.str();
    const std::size_t last = answer.find_last_of('\n', answer.size() >= 2 ? answer.size() - 2 : 0);
    const std::string tail = last == std::string::npos ? answer : answer.substr(last + 1);
    const bool blank =
        line.find_first_not_of(" \t\r\n") == std::string::npos || line[line.find_first_not_of(" \t\r\n")] == '#';
    if (!blank && tail.rfind("ok", 0) != 0 && tail.rfind("error", 0) != 0) std::abort();
  }
  Engine::Log::TakeRecent();
  return 0;
}
