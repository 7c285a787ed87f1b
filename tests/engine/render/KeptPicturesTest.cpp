// The renderer's pictures kept with the saved game: a later run (a new renderer, the SVG documents
// and text layouts forgotten) draws the same pixels from them, and an edited picture is drawn anew.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Time.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/RasterStore.h"
#include "engine/render/TextLayouts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderFixture.h"

namespace fs = std::filesystem;
using namespace Engine;

namespace {

struct KeptPictures : RenderFixture {
  fs::path dir = fs::temp_directory_path() / ("karv_kept_" + std::to_string(::getpid()));
  fs::path rasters = dir / "data" / "rasters";
  void SetUp() override {
    RenderFixture::SetUp();
    fs::remove_all(dir);
    fs::create_directories(dir / "assets" / "art");
    Assets::SetRoot((dir / "assets").string());
    Preferences::Open((dir / "data" / "prefs.json").string());
  }
  void TearDown() override {
    RenderFixture::TearDown();
    fs::remove_all(dir);
  }
  void WriteSvg(const char* fill) {
    std::ofstream(dir / "assets" / "art" / "box.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'><rect width='40' height='40' fill='" << fill
        << "'/></svg>";
  }
  // A red picture and a text beside it.
  void PlaceBoxAndLabel() {
    WriteSvg("#ff0000");
    Place("Box", 10, 10, 40, 40)->AddComponent<Image>()->SetSprite("art/box.svg");
    auto* text = Place("Label", 60, 60, 130, 60)->AddComponent<Text>();
    text->SetText("Escape 日本");
    text->SetFontSize(20);
  }
  // A later run: what the process knew of documents and layouts is gone, the renderer is new.
  void NextRun() {
    SvgLibrary::Instance().Clear();
    TextLayouts::Instance().Clear();
    RasterStore::Shared() = RasterStore();  // and what the store has said
    renderer = std::make_unique<Renderer>();
  }
  // A frame drawn and then left on screen for a frame step.
  std::vector<std::uint32_t> Frame() {
    renderer->Render();
    Rest();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < renderer->Height(); ++y) {
      auto* row = reinterpret_cast<const std::uint32_t*>(renderer->Pixels() + y * renderer->Stride());
      pixels.insert(pixels.end(), row, row + renderer->Width());
    }
    return pixels;
  }
  // Two frame steps with nothing changed: the frame drawn is the one on screen.
  void Rest() {
    for (int step = 0; step < 2; ++step) {
      Time::Advance(Time::FrameStepNanos());
      EXPECT_FALSE(renderer->RenderIfChanged());
    }
  }
  // What a kept file says of itself: its key and what it was stored with (read as the store writes
  // it: "KRS1", the key after the drawing version, width, height, numbers, files depended on).
  struct Kept {
    std::string key;
    std::vector<std::int32_t> numbers;
    std::vector<std::string> dependsOn;
  };
  std::vector<Kept> KeptHeaders() const {
    std::vector<Kept> out;
    for (const auto& e : fs::directory_iterator(rasters)) {
      std::ifstream in(e.path(), std::ios::binary);
      const std::string bytes(std::istreambuf_iterator<char>(in), {});
      std::size_t at = 4;
      auto get = [&](auto& value) {
        std::memcpy(&value, bytes.data() + at, sizeof value);
        at += sizeof value;
      };
      auto text = [&] {
        std::uint32_t n = 0;
        get(n);
        at += n;
        return bytes.substr(at - n, n);
      };
      Kept k;
      k.key = text().substr(2);
      std::uint32_t width = 0, height = 0, count = 0;
      get(width), get(height), get(count);
      k.numbers.resize(count);
      for (std::int32_t& n : k.numbers) get(n);
      get(count);
      for (std::uint32_t i = 0; i < count; ++i) {
        k.dependsOn.push_back(text());
        at += 16;
      }
      out.push_back(k);
    }
    return out;
  }
  std::size_t KeptFiles() const {
    std::size_t n = 0;
    if (fs::is_directory(rasters))
      for (const auto& e : fs::directory_iterator(rasters)) n += e.path().extension() == ".raster";
    return n;
  }
};

}  // namespace

TEST_F(KeptPictures, ALaterRunDrawsTheSamePicturesAndTextsAndAnEditedPictureAnew) {
  PlaceBoxAndLabel();
  const std::vector<std::uint32_t> first = Frame();
  EXPECT_EQ(KeptFiles(), 2u) << "one picture and one text";
  ExpectColor(At(30, 170), Color(1, 0, 0), "the box");
  EXPECT_GT(Ink(60, 80, 190, 140), 50) << "the label";

  NextRun();
  EXPECT_EQ(Frame(), first) << "drawn from what was kept, pixel for pixel";
  EXPECT_EQ(KeptFiles(), 2u);

  // The picture edited: its content no longer matches, so it is drawn from the file again.
  WriteSvg("#0000ff");
  NextRun();
  Frame();
  ExpectColor(At(30, 170), Color(0, 0, 1), "the edited box");
  EXPECT_EQ(KeptFiles(), 3u);
}

TEST_F(KeptPictures, OnlyWhatStaysOnScreenIsKeptNotTheSizesAnAnimationPassesThrough) {
  WriteSvg("#ff0000");
  SceneObject* box = Place("Box", 10, 10, 20, 20);
  box->AddComponent<Image>()->SetSprite("art/box.svg");
  for (float side = 20; side <= 40; side += 5) {  // a pop-in, a frame each
    box->Rect().SetSizeDelta({side, side});
    renderer->Render();
    // The next frame's input comes before its update: unchanged so far, but not at rest.
    Time::Advance(Time::FrameStepNanos());
    EXPECT_FALSE(renderer->RenderIfChanged());
  }
  EXPECT_EQ(KeptFiles(), 0u) << "nothing is written while it moves";
  Rest();
  EXPECT_EQ(KeptFiles(), 1u) << "the size it came to rest at";

  // Beside a picture that keeps moving (a pulse), a still one is kept after three frames.
  Place("Still", 100, 100, 20, 20)->AddComponent<Image>()->SetSprite("art/box.svg");
  for (int frame = 0; frame < 3; ++frame) {
    box->Rect().SetSizeDelta({41.0f + frame, 41.0f + frame});
    renderer->Render();
  }
  EXPECT_EQ(KeptFiles(), 1u);
  box->Rect().SetSizeDelta({45, 45});
  renderer->Render();
  EXPECT_EQ(KeptFiles(), 2u) << "the still picture, drawn three frames in a row";

  // A picture shown for one frame only, then gone, is not kept either; a screenshot keeps its frame.
  box->Rect().SetSizeDelta({33, 33});
  renderer->Render();
  box->Rect().SetSizeDelta({40, 40});
  renderer->Render();
  renderer->KeepPictures();
  EXPECT_EQ(KeptFiles(), 2u);
  box->Rect().SetSizeDelta({50, 50});
  ASSERT_TRUE(renderer->SavePng((dir / "shot.png").string()));
  EXPECT_EQ(KeptFiles(), 3u);

  // Coming to rest at a size it passed earlier (an overshoot), drawn from memory: kept all the same.
  box->Rect().SetSizeDelta({25, 25});
  renderer->Render();
  Rest();
  EXPECT_EQ(KeptFiles(), 4u);
}

TEST_F(KeptPictures, TextsDependOnTheFontFilesTheyAreDrawnFrom) {
  auto* text = Place("Label", 0, 0, 200, 60)->AddComponent<Text>();
  text->SetText("日本語");
  Frame();
  const std::vector<std::string>& files = TextLayouts::Instance().FontFiles();
  ASSERT_FALSE(files.empty());
  EXPECT_TRUE(fs::is_regular_file(files[0])) << files[0] << " is the font texts are set in";
}

TEST_F(KeptPictures, NothingIsKeptWithoutASavedGameOnDisk) {
  Preferences::OpenInMemory();
  WriteSvg("#00ff00");
  Place("Box", 10, 10, 40, 40)->AddComponent<Image>()->SetSprite("art/box.svg");
  Frame();
  EXPECT_EQ(KeptFiles(), 0u);
  EXPECT_FALSE(fs::exists(rasters));
}

TEST_F(KeptPictures, AKeptPictureOfAnotherSizeThanItsKeyAsksForIsDrawnAgain) {
  PlaceBoxAndLabel();
  const std::vector<std::uint32_t> first = Frame();
  const std::vector<Kept> kept = KeptHeaders();
  ASSERT_EQ(kept.size(), 2u);
  struct Case {
    const char* name;
    int width, height;
  } cases[] = {{"far larger than its key asks for", 64, 4000}, {"too small to hold the text's place", 2, 2}};
  for (const Case& c : cases) {
    // Well formed, under the right key and with its check: only the size is wrong.
    cairo_surface_t* wrong = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.width, c.height);
    cairo_t* cr = cairo_create(wrong);
    cairo_set_source_rgb(cr, 0, 1, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    for (const Kept& k : kept) ASSERT_TRUE(RasterStore::Shared().Store(k.key, wrong, k.numbers, k.dependsOn));
    cairo_surface_destroy(wrong);

    NextRun();
    LogCapture log;
    EXPECT_EQ(Frame(), first) << c.name << ": drawn anew, as in the first run";
    EXPECT_EQ(log.Count(LogLevel::Warning), 2) << c.name << "\n" << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "is damaged")) << log.Dump();
    NextRun();
    log.Clear();
    EXPECT_EQ(Frame(), first) << c.name << ": kept again at the right size";
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << c.name << "\n" << log.Dump();
  }
}
