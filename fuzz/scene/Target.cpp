// The scene and template reader. An input is a scene file followed by up to eight template files,
// each after a line "==" (templates/T1.xml, templates/T2.xml, ...), so that templates can instance
// each other. Whatever the files hold, a scene comes back and problems are logged.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace {
namespace fs = std::filesystem;
constexpr int MAX_TEMPLATES = 8;

const fs::path& Folder() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("fuzz_scene_" + std::to_string(::getpid()));
    fs::create_directories(d / "templates");
    Engine::Assets::SetRoot(d.string());
    Engine::Log::SetEcho(false);
    static const std::string* leftBehind = new std::string(d.string());  // outlives the static above
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(*leftBehind, ec);
    });
    return d;
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& dir = Folder();
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string scene;
  std::size_t start = 0;
  for (int section = 0; section <= MAX_TEMPLATES; ++section) {
    std::size_t end = start == std::string::npos ? std::string::npos : input.find("\n==\n", start);
    std::string text =
        start == std::string::npos ? "" : input.substr(start, end == std::string::npos ? end : end - start);
    if (section == 0) {
      scene = text;
    } else {
      const fs::path file = dir / "templates" / ("T" + std::to_string(section) + ".xml");
      if (start == std::string::npos) {
        std::error_code ec;
        fs::remove(file, ec);
      } else {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
      }
    }
    start = end == std::string::npos ? std::string::npos : end + 4;
  }
  Engine::Templates::Clear();
  std::unique_ptr<Engine::Scene> built = Engine::SceneLoader::LoadString(scene, "Fuzz", "scenes/Fuzz.xml");
  if (!built) std::abort();
  built.reset();
  Engine::Templates::Clear();
  Engine::Log::TakeRecent();
  return 0;
}
