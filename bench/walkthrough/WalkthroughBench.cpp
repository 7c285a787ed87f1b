// The paint room's walkthrough, title through all its steps to the escape, played headless by the real
// executable from a fresh data folder. Targets: median wall time at most 1 s, peak resident memory
// at most 64 MiB (the counter "peak_rss_MB", from the child's ru_maxrss).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/testing/TempDir.h"
#include "tests/scenarios/Process.h"

namespace fs = std::filesystem;

static void BM_Walkthrough(benchmark::State& state) {
  const Engine::TempDir dir("bench-walkthrough");
  long peakKb = 0;
  int run = 0;
  for (auto _ : state) {
    // Every play starts from nothing: a data folder of its own.
    const std::vector<std::string> argv = {PAINT_ESCAPE_EXE, "--headless",
                                           "--script",       WALKTHROUGH_FILE,
                                           "--data-dir",     (dir.Path() / ("data" + std::to_string(run++))).string(),
                                           "--assets",       GAME_ASSETS_DIR};
    ProcessResult r = RunProcess(argv);
    if (r.exitCode != 0) {
      state.SkipWithError(("paint_escape failed: " + r.errors).c_str());
      break;
    }
    // Timed only as a whole play: the saved game must say the player walked out.
    std::ifstream store(fs::path(argv[5]) / "paint_escape" / "prefs.json");
    const std::string text((std::istreambuf_iterator<char>(store)), std::istreambuf_iterator<char>());
    if (text.find("\"completed_at_least_once\": 1") == std::string::npos) {
      state.SkipWithError("the walkthrough did not reach the escape");
      break;
    }
    state.SetIterationTime(r.wallSeconds);
    peakKb = std::max(peakKb, r.maxResidentKb);
  }
  state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_Walkthrough)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
