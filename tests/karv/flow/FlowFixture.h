// What the scene-flow tests share: a headless stage on an asset folder of FlowAssets, time run to a
// moment of real time, and the room model of the loaded room scene.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/container/LifetimeScope.h"
#include "engine/core/Assets.h"
#include "engine/core/Reset.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/testing/Headless.h"
#include "tests/karv/testing/PastTheTitle.h"
#include "tests/karv/testroom/TestRoom.h"
#include "karv/state/RoomModel.h"
#include "karv/scenes/ContainerConfiguration.h"
#include "tests/karv/flow/FlowAssets.h"

namespace Flow {

struct FlowTest : ::testing::Test {
  std::string previousAssets;
  std::unique_ptr<AssetFolder> assets;
  std::unique_ptr<Engine::Headless> stage;

  void SetUp() override { previousAssets = Engine::Assets::Root(); }
  void TearDown() override {
    stage.reset();
    Engine::ResetAll();
    Engine::Assets::SetRoot(previousAssets);
  }
  // A fresh stage on an asset folder with or without the test room's "Main".
  Engine::Headless& Stage(bool withMain = true) {
    stage.reset();
    stage = std::make_unique<Engine::Headless>();
    assets = std::make_unique<AssetFolder>(withMain);
    Engine::Assets::SetRoot(assets->Path());
    KarvTest::PassTheTitle();
    return *stage;
  }
  // Runs frames until `seconds` of real time have passed since `start`.
  void RunUntil(double start, double seconds) {
    while (Engine::Time::RealTime() - start < seconds - 1e-9) stage->RunFrames(1);
  }

  static Karv::RoomModel* Model() { return TestRoom::LoadedModel(); }
};

}  // namespace Flow
