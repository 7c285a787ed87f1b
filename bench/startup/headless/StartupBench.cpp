// Headless start of paint_escape to the first drawn frame of its first scene: the process is started
// with a script that saves one screenshot and quits. Targets: median wall time at most 150 ms, peak
// resident memory at most 80 MB (the counter "peak_rss_MB", from the child's ru_maxrss).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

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

BENCHMARK_MAIN();
