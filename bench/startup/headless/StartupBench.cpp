// Headless start of paint_escape to the first drawn frame of its first scene: the process is started
// with a script that saves one screenshot and quits. Targets: median wall time at most 150 ms, peak
// resident memory at most 80 MB (the counter "peak_rss_MB", from the child's ru_maxrss).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "karv/check/Walkthrough.h"
#include "tests/scenarios/Process.h"

namespace fs = std::filesystem;

static void BM_StartupToFirstFrame(benchmark::State& state) {
  fs::path dir = fs::temp_directory_path() / ("karv_bench_startup_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "script.txt") << "shot " << (dir / "first.png").string() << "\nquit\n";
  const std::vector<std::string> argv = {
      PAINT_ESCAPE_EXE,        "--headless", "--script",     (dir / "script.txt").string(), "--data-dir",
      (dir / "data").string(), "--assets",   KARV_ASSETS_DIR};
  long peakKb = 0;
  for (auto _ : state) {
    ProcessResult r = RunProcess(argv);
    if (r.exitCode != 0) {
      state.SkipWithError(("paint_escape failed: " + r.errors).c_str());
      break;
    }
    state.SetIterationTime(r.wallSeconds);
    peakKb = std::max(peakKb, r.maxResidentKb);
  }
  state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
  fs::remove_all(dir);
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// --warp to the walkthrough's last step (29 once the whole room is walked through), to the room's first
// drawn frame: the walkthrough played headless, the store filled, the room scene loaded. The script
// waits a second of the virtual clock for the room scene's load, then saves the screenshot. Target:
// median wall time at most 300 ms. The counter "step" is the step warped to.
static void BM_WarpToFirstFrame(benchmark::State& state) {
  fs::path dir = fs::temp_directory_path() / ("karv_bench_warp_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  Karv::Walkthrough walkthrough;
  std::string error;
  if (!walkthrough.Load(std::string(GAME_ASSETS_DIR) + "/" + Karv::Walkthrough::FILE_NAME, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::ofstream(dir / "script.txt") << "wait 1\nshot " << (dir / "first.png").string() << "\nquit\n";
  const std::vector<std::string> argv = {PAINT_ESCAPE_EXE, "--headless",
                                         "--warp",         std::to_string(walkthrough.LastStep()),
                                         "--script",       (dir / "script.txt").string(),
                                         "--data-dir",     (dir / "data").string(),
                                         "--assets",       GAME_ASSETS_DIR};
  for (auto _ : state) {
    ProcessResult r = RunProcess(argv);
    if (r.exitCode != 0) {
      state.SkipWithError(("paint_escape --warp failed: " + r.errors).c_str());
      break;
    }
    state.SetIterationTime(r.wallSeconds);
  }
  state.counters["step"] = walkthrough.LastStep();
  fs::remove_all(dir);
}
BENCHMARK(BM_WarpToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
