// A small stage for drawing tests: a 200 x 200 screen, the test art folder, one loaded scene and a
// renderer with a black background. Objects are placed by their lower-left corner in pixels.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/SvgLibrary.h"
#include "engine/core/Reset.h"
#include "engine/testing/TempDir.h"

struct RenderFixture : ::testing::Test {
  std::unique_ptr<Engine::Renderer> renderer;
  Engine::Scene* scene = nullptr;
  std::optional<Engine::TempDir> snapshots;

  void SetUp() override {
    Engine::ResetAll();
    Engine::Screen::SetSize(200, 200);
    Engine::Assets::SetRoot(PROJECT_SOURCE_TREE "/tests/engine/render/data");
    Engine::SvgLibrary::Instance().Clear();
    scene = Engine::World::AddScene(std::make_unique<Engine::Scene>("RenderTest"));
    renderer = std::make_unique<Engine::Renderer>();
  }
  void TearDown() override {
    renderer.reset();
    Engine::ResetAll();
  }

  // A root (or child of `parent`) occupying x..x+w, y..y+h in pixels, y up from the bottom.
  Engine::SceneObject* Place(const std::string& name, float x, float y, float w, float h,
                             Engine::SceneObject* parent = nullptr) {
    Engine::SceneObject* o = parent ? parent->AddChild(name) : scene->CreateRoot(name);
    auto& r = o->Rect();
    r.SetAnchors({0, 0}, {0, 0});
    r.SetPivot({0, 0});
    r.SetAnchoredPosition({x, y});
    r.SetSizeDelta({w, h});
    return o;
  }

  // Saves the frame as NAME.png in a folder of the test's own, which goes with the test unless a
  // person asked to keep it (Engine::TempDir).
  bool SaveSnapshot(const std::string& name) {
    if (!snapshots) snapshots.emplace("karv-render");
    return renderer->SavePng((*snapshots / (name + ".png")).string());
  }

  // The frame's pixel at (x, y) counted from the top-left, as the window shows it.
  Engine::Color At(int x, int y) { return renderer->PixelAt(x, y); }

  // Pixels in [x0, x1) x [y0, y1) (top-left origin) that are not the black background.
  int Ink(int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        Engine::Color c = At(x, y);
        if (c.r + c.g + c.b > 0.15f) ++n;
      }
    return n;
  }
  int InkAll() { return Ink(0, 0, renderer->Width(), renderer->Height()); }
};

// Colour comparison with a tolerance of about two steps of 8 bits.
inline void ExpectColor(Engine::Color actual, Engine::Color expected, const char* where, float tolerance = 0.02f) {
  EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
  EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
  EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}
