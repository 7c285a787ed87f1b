// The stage the screens' tests play on: the game's assets, a recording device of the test's language
// with advertising consent given, and a statistics server that refuses every connection (the
// graph's counts and the rank are handed in by the test).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/testing/Headless.h"
#include "engine/ui/Text.h"
#include "karv/settings/KarvSettingManager.h"
#include "karv/settings/PrefsManager.h"
#include "tests/karv/testroom/TestRoomItems.h"

struct ScreenStage : ::testing::Test {
  std::string previousAssets = Engine::Assets::Root();
  std::unique_ptr<Engine::Headless> stage;
  Engine::RecordingDevice* device = nullptr;
  std::unique_ptr<Engine::LogCapture> log;

  void TearDown() override {
    log.reset();
    stage.reset();
    Engine::Assets::SetRoot(previousAssets);
  }

  // A fresh run on a device speaking `language`, showing scene `name` after its first frame.
  void Open(const std::string& name, const std::string& language = "ja") {
    Prepare(language);
    Show(name);
  }
  // The fresh run alone: what an earlier run left in the store is written after it.
  void Prepare(const std::string& language = "ja") {
    log.reset();
    stage.reset();
    stage = std::make_unique<Engine::Headless>();
    log = std::make_unique<Engine::LogCapture>();
    Engine::Log::SetEcho(false);
    Engine::Assets::SetRoot(TestRoom::JoinedAssetFolder());
    auto recording = std::make_unique<Engine::RecordingDevice>();
    recording->language = language;
    device = recording.get();
    Engine::Device::Set(std::move(recording));
    Karv::PrefsManager::SavePolicyAccepted();
    Karv::KarvSettings settings = Karv::KarvSettingManager::GetSettings();
    settings.host = "127.0.0.1:1";
    Karv::KarvSettingManager::SetSettings(settings);
  }
  void Show(const std::string& name) {
    ASSERT_TRUE(stage->LoadScene(name));
    stage->RunFrames(1);
  }

  void Tap(const std::string& path) {
    ASSERT_TRUE(stage->Tap("Canvas/Stage/" + path)) << path << ": " << stage->Error();
  }
  static std::string TextAt(const std::string& path) {
    Engine::SceneObject* object = Engine::Headless::Find("Canvas/Stage/" + path);
    auto* text = object ? object->GetComponentInChildren<Engine::Text>(true) : nullptr;
    return text ? text->GetText() : "(no text at " + path + ")";
  }
  static bool Shown(const std::string& path) {
    Engine::SceneObject* object = Engine::Headless::Find("Canvas/Stage/" + path);
    return object && object->ActiveInHierarchy();
  }
};
