// A headless stage with the box manager, a scene controller, the quit listener and a recording
// device, built from the real box templates.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/testing/Headless.h"
#include "karv/services/SceneController.h"

namespace BoxTest {

// Counts the language refreshes of the scene.
struct ProbeController : Karv::SceneController {
  static inline int languageUpdates = 0;
  void UpdateLanguage() override { ++languageUpdates; }
};

// The scene of the tests; `extra` goes into its Stage.
std::string SceneXml(const std::string& extra = "");

struct BoxFixture : ::testing::Test {
  std::unique_ptr<Engine::Headless> stage;
  Engine::RecordingDevice* device = nullptr;

  void SetUp() override { Load("Main"); }
  void TearDown() override { stage.reset(); }

  // A fresh stage with the test scene under that name.
  void Load(const std::string& sceneName, const std::string& extra = "");
  // The back key, then one frame.
  void PressBack() {
    Engine::Input::BackKey();
    stage->RunFrames(1);
  }
  // Lets every fade end.
  void Settle() { stage->RunFor(0.3); }
  void Tap(const std::string& path) { ASSERT_TRUE(stage->Tap(path)) << stage->Error(); }
  static Engine::SceneObject* Find(const std::string& path) { return Engine::Headless::Find(path); }
  // The text of the first text component at or below `path` ("" when there is none).
  static std::string TextOf(const std::string& path);
};

}  // namespace BoxTest
