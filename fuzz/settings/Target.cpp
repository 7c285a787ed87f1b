// The settings reader: any text gives a record or a reason, never an exception or a crash.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "karv/settings/KarvSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (Engine::Log::SetEcho(false), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  Karv::KarvSettings settings;
  std::string error;
  if (!Karv::KarvSettings::FromJson(text, "KarvSettings.json", settings, error) && error.empty()) std::abort();
  Engine::Log::TakeRecent();
  return 0;
}
