// The test room's panel of locks (testroom/PanelLock.xml) alone in the input window, shown and
// played through the real input path with the room's sounds "Get" and "Click".
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Assets.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Headless.h"
#include "engine/ui/Text.h"
#include "karv/inputs/InputChecker.h"
#include "karv/state/RoomModel.h"
#include "karv/services/SoundManager.h"
#include "tests/karv/testroom/TestRoom.h"
#include "tests/karv/testroom/TestRoomLocks.h"
#include "tests/karv/testroom/TestRoomViews.h"

// Loads the lock scene next to the shared managers, opens the panel of locks in the input window
// and offers helpers to tap, to read texts and to watch for movement. Paths given to Tap and
// TextOf are relative to the panel, as this prefix is put before them. SetUp fills in the model
// and the panel and ends with an empty list of played sounds, so a test counts only its own.
inline constexpr const char* PANEL = "Canvas/Stage/InputView/PanelLock/";

struct PanelLock : ::testing::Test {
  // Read while the fixture is constructed, before SetUp changes the root, so that TearDown can put
  // the old one back for later tests.
  std::string previousAssets = Engine::Assets::Root();
  Engine::Headless stage;
  Karv::RoomModel* model = nullptr;
  TestRoom::PanelLockContent* panel = nullptr;

  void SetUp() override {
    Engine::Assets::SetRoot(TestRoom::AssetFolder());
    Engine::Scene* managers = TestRoom::LoadManagers();
    Engine::SceneObject* root = managers->Roots().front().get();
    root->GetComponent<Karv::SoundManager>()->SetClipList({"Get", "Click"});
    // Keeps the managers, and the clip list just set, alive through the scene load that follows.
    Engine::SceneManager::DontDestroyOnLoad(root);
    ASSERT_TRUE(stage.LoadXml(TestRoom::LOCK_SCENE_XML, "Main"));
    model = TestRoom::LoadedModel();
    ASSERT_NE(model, nullptr);
    model->ShowInputView(TestRoom::PANEL_LOCK);
    // Gives the window time to open before the panel is looked up and tapped.
    stage.RunFor(0.5);
    panel = Engine::Headless::Find("Canvas/Stage/InputView/PanelLock")->GetComponent<TestRoom::PanelLockContent>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->tiles, nullptr);
    Engine::Audio::ClearPlayed();
  }
  void TearDown() override { Engine::Assets::SetRoot(previousAssets); }

  // A failed assertion here leaves only this helper. The calling test is marked as failed but goes
  // on with its next line.
  void Tap(const std::string& path, int times = 1) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(stage.Tap(PANEL + path)) << path << ": " << stage.Error();
  }
  static std::string TextOf(const std::string& path) {
    auto* text = Engine::Headless::Find(PANEL + path)->GetComponentInChildren<Engine::Text>(true);
    return text ? text->GetText() : "(no text)";
  }
  // The first horizontal offset from `home` the object takes, frame by frame (0 when it stays).
  float FirstMove(const Engine::SceneObject& object, float home) {
    // Runs up to ten frames, so the stage's time moves on with the call. A negative result means a
    // move to the left. An object at rest keeps exactly the same position, so comparing with 0
    // needs no tolerance.
    for (int frame = 0; frame < 10; ++frame) {
      stage.RunFrames(1);
      const float moved = object.Rect().AnchoredPosition().x - home;
      if (moved != 0) return moved;
    }
    return 0;
  }
  static std::vector<std::string> Played() { return TestRoom::ManagersScope::Played(); }
  // The index must lie within the key, because outside it there is no observable to read.
  int Unit(Karv::InputChecker* checker, int index) { return checker->GetStateObservable(index)->GetValue(); }
};
