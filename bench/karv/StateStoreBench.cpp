// One state change of a room the size of the paint room (52 flags, 20 bound scene objects, a
// subscriber per flag), from SetFlag through the binder update and notification to the store,
// written to a real file (durable, atomic) or kept in memory.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Preferences.h"
#include "karv/state/FlagNode.h"
#include "karv/state/RoomModel.h"
#include "karv/settings/GameSettings.h"

namespace {

constexpr int FLAG_COUNT = 52;
constexpr int BOUND_OBJECTS = 20;

struct Room {
  Room() : objects("Face") {
    std::vector<std::string> flags;
    for (int i = 0; i < FLAG_COUNT; ++i) flags.push_back("Flag" + std::to_string(i));
    std::vector<Karv::ItemData> items;
    for (int i = 0; i < 26; ++i) items.emplace_back("Item" + std::to_string(i), i % 5);
    Karv::RoomConfiguration configuration(flags, items, "Door", 5);
    configuration.AddCustom("AirConditionerTemperature", 1).AddCustom("DoorPaintState", 0);
    Karv::GameSettings::load = false;
    model = std::make_unique<Karv::RoomModel>(configuration);
    // Each object depends on three flags spread over the room, as a face's pickups and drawers do.
    for (int j = 0; j < BOUND_OBJECTS; ++j) {
      Engine::SceneObject* object = objects.AddChild("Object" + std::to_string(j));
      auto expression = Karv::FlagNode::Or({Karv::FlagNode::Id(flags[j]), Karv::FlagNode::Id(flags[j + 20]),
                                            Karv::FlagNode::Not(flags[(j + 40) % FLAG_COUNT])});
      for (auto* binder : expression->GetBindersInTree(*model)) binder->AddTarget(object, expression, *model);
    }
    for (const std::string& name : flags) model->SubscribeFlag(name, [this] { ++notified; });
  }

  Engine::SceneObject objects;
  std::unique_ptr<Karv::RoomModel> model;
  long notified = 0;
};

void SetFlag(benchmark::State& state, bool onDisk) {
  Engine::Log::SetEcho(false);
  const auto folder = std::filesystem::temp_directory_path() / ("karv-bench-" + std::to_string(::getpid()));
  if (onDisk) Engine::Preferences::Open((folder / "prefs.json").string());
  else Engine::Preferences::OpenInMemory();
  auto room = std::make_unique<Room>();
  int next = 0;
  const int writesBefore = Engine::Preferences::WriteCount();
  long changes = 0;
  for (auto _ : state) {
    if (next == FLAG_COUNT) {
      // Flags only go from unset to set: start a new game once every flag is set.
      state.PauseTiming();
      room = std::make_unique<Room>();
      next = 0;
      state.ResumeTiming();
    }
    room->model->SetFlag("Flag" + std::to_string(next++));
    ++changes;
  }
  // Every change must have reached the file (a new game's own saves add a few more).
  if (onDisk)
    state.counters["writes_per_change"] =
        static_cast<double>(Engine::Preferences::WriteCount() - writesBefore) / static_cast<double>(changes);
  benchmark::DoNotOptimize(room->notified);
  room.reset();
  Engine::Preferences::OpenInMemory();
  std::filesystem::remove_all(folder);
}

void BM_SetFlagFlushedToFile(benchmark::State& state) { SetFlag(state, true); }
void BM_SetFlagInMemory(benchmark::State& state) { SetFlag(state, false); }

BENCHMARK(BM_SetFlagFlushedToFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetFlagInMemory)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
