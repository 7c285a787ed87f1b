// A virtual clock at 30 frames per second, a loaded scene to put objects in, and a clean tween
// manager for every test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/core/Reset.h"

struct TweenTest : ::testing::Test {
  Engine::Scene* scene = nullptr;

  void SetUp() override {
    Engine::ResetAll();
    scene = Engine::World::AddScene(std::make_unique<Engine::Scene>("TweenTest"));
  }
  void TearDown() override { Engine::ResetAll(); }

  Engine::SceneObject* Object(const std::string& name = "Object") { return scene->CreateRoot(name); }

  // One frame of the loop: the clock moves, then the tweens.
  static void Frame() {
    Engine::Time::Advance(Engine::Time::FrameStepNanos());
    Engine::TweenManager::Update();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Frames until `seconds` of game time have passed since the clock's start.
  static void RunUntil(double seconds) {
    while (Engine::Time::GameNanos() < static_cast<std::int64_t>(seconds * 1e9 + 0.5)) Frame();
  }
};
