// What hostile or broken files cost, each bounded by the platform's guards: a 100,000-letter word
// drawn (was 24 s), a 3 MB message asset loaded (was 65 s), a scene whose templates instance each
// other to the nesting cap, and a template bomb stopped at the object budget (was 10^8 objects).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayouts.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Text.h"
#include "karv/services/TextAssetManager.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Times one render of a single word far wider than its box; everything outside the loop is
// untimed.
void BM_DrawAHundredThousandLetterWord(benchmark::State& state) {
  Log::SetEcho(false);
  World::Clear();
  Screen::SetSize(720, 1280);
  Renderer renderer;
  Scene* scene = World::AddScene(std::make_unique<Scene>("Bench"));
  SceneObject* o = scene->CreateRoot("Label");
  // The text has no space in it, so this 600 wide box meets a word with no boundary to break at.
  o->Rect().SetSizeDelta({600, 1000});
  Text* text = o->AddComponent<Text>();
  text->SetFontSize(24);
  int round = 0;
  for (auto _ : state) {
    // A new text every round, so that no layout comes from the cache.
    text->SetText(std::string(100000, 'a' + (round++ % 26)));
    renderer.Render();
  }
  // Leaves neither the scene nor the huge layouts behind for the benchmarks that follow.
  World::Clear();
  TextLayouts::Instance().Clear();
  Log::TakeRecent();
}
BENCHMARK(BM_DrawAHundredThousandLetterWord)->Unit(benchmark::kMillisecond);

void BM_LoadAThreeMegabyteMessageAsset(benchmark::State& state) {
  Log::SetEcho(false);
  std::string xml = "<messages>\n";
  // The size is tested before each message is added, so the text ends just past 3,145,728 bytes.
  // Numbered keys keep the messages distinct.
  for (int i = 0; xml.size() < 3u * 1024 * 1024; ++i)
    xml +=
        "  <message key=\"m" + std::to_string(i) + "\">\n    <ja>暗い。</ja>\n    <en>It is dark.</en>\n  </message>\n";
  xml += "</messages>\n";
  // A new manager each round makes every round load the whole text again.
  for (auto _ : state) {
    Karv::TextAssetManager manager;
    manager.SetMessageAsset(Karv::TextAsset::FromText("texts/messages.xml", xml));
    manager.LoadAssets();
    benchmark::DoNotOptimize(manager.FindMessage("m1"));
  }
  Log::TakeRecent();
}
BENCHMARK(BM_LoadAThreeMegabyteMessageAsset)->Unit(benchmark::kMillisecond);

// A scratch asset folder of template files.
struct TemplateFolder {
  // The process id keeps two runs at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("bench_hostile_" + std::to_string(::getpid()));
  TemplateFolder() {
    fs::create_directories(dir / "templates");
    Assets::SetRoot(dir.string());
  }
  ~TemplateFolder() { fs::remove_all(dir); }
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // a scene reads it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / "templates" / name) << text; }
};

// The unused folder parameter makes callers show that the template files exist while the scene is
// built.
void BuildScene(benchmark::State& state, TemplateFolder&) {
  Log::SetEcho(false);
  for (auto _ : state) {
    // Drops the templates of the round before, so each round pays for reading them.
    Templates::Clear();
    auto scene = SceneLoader::LoadString("<scene><instance template=\"templates/T0.xml\"/></scene>", "Bench",
                                         "scenes/Bench.xml");
    benchmark::DoNotOptimize(scene.get());
  }
  // Both benchmarks name their files T0.xml and so on, so nothing of this folder may be left for
  // the next.
  Templates::Clear();
  Log::TakeRecent();
}

// Sixty files, each nesting 190 objects and instancing the next file at the innermost one: 60 x
// 190 = 11,400 levels if nothing stopped it. The last file instances nothing, so the chain is long
// but not circular.
void BM_BuildATemplateChainToTheNestingCap(benchmark::State& state) {
  TemplateFolder folder;
  for (int f = 0; f < 60; ++f) {
    std::string xml;
    for (int i = 0; i < 190; ++i) xml += "<object><Image/>";
    if (f + 1 < 60) xml += "<instance template=\"templates/T" + std::to_string(f + 1) + ".xml\"/>";
    for (int i = 0; i < 190; ++i) xml += "</object>";
    folder.Write("T" + std::to_string(f) + ".xml", xml);
  }
  BuildScene(state, folder);
}
BENCHMARK(BM_BuildATemplateChainToTheNestingCap)->Unit(benchmark::kMillisecond);

// Each of T0 to T6 instances the next file ten times, and T7 holds ten plain objects. Unstopped,
// that is 10 copies of T1, 100 of T2, 10^7 of T7 and so 10^8 innermost objects, from eight tiny
// files.
void BM_StopATemplateBombAtTheBudget(benchmark::State& state) {
  TemplateFolder folder;
  for (int f = 0; f < 8; ++f) {
    std::string xml = "<object>";
    for (int i = 0; i < 10; ++i)
      xml += f + 1 < 8 ? "<instance template=\"templates/T" + std::to_string(f + 1) + ".xml\"/>" : "<object/>";
    folder.Write("T" + std::to_string(f) + ".xml", xml + "</object>");
  }
  BuildScene(state, folder);
}
BENCHMARK(BM_StopATemplateBombAtTheBudget)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
