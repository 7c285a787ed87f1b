// One state change written to disk: the cost the room model pays on every tap that changes state.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"

namespace {

void BM_SetIntAndSave200Keys(benchmark::State& state) {
  Engine::Log::SetEcho(false);
  char tmpl[] = "/tmp/prefs-bench-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string dir = tmpl;
  Engine::Preferences::Open(dir + "/game/prefs.json");
  // A store shaped like the room's: flags, item counts, custom states and a few texts.
  for (int i = 0; i < 190; ++i) Engine::Preferences::SetInt("FlagOrItem" + std::to_string(i) + "_number", i % 3);
  for (int i = 0; i < 10; ++i) Engine::Preferences::SetString("text" + std::to_string(i), "Face" + std::to_string(i));
  Engine::Preferences::Save();
  int value = 0;
  for (auto _ : state) {
    Engine::Preferences::SetInt("FlagOrItem7_number", ++value);
    Engine::Preferences::Save();
  }
  Engine::Preferences::OpenInMemory();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SetIntAndSave200Keys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
