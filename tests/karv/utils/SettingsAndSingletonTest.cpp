#include <gtest/gtest.h>

#include "karv/settings/KarvSettingManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "karv/base/SingletonBehaviour.h"
#include "karv/settings/GameSettings.h"
#include "engine/core/Reset.h"

using namespace Karv;
using Engine::LogCapture;
using Engine::LogLevel;

namespace {

class Keeper : public SingletonBehaviour<Keeper> {
 public:
  int awakeCalls = 0;
  bool wasRecorded = false;
  static inline std::vector<std::string> seen;  // lifecycle calls after Awake, with the instance then
  void Awake() override {
    wasRecorded = CheckInstance();
    ++awakeCalls;  // a duplicate carries on with its own set-up
  }
  void OnEnable() override { seen.push_back(Object()->Name() + ":OnEnable"); }
  void Start() override { seen.push_back(Object()->Name() + ":Start"); }
  void OnDestroy() override {
    SingletonBehaviour::OnDestroy();
    Keeper* recorded = RecordedInstance();
    seen.push_back(Object()->Name() + ":OnDestroy, instance " + (recorded ? recorded->Object()->Name() : "none"));
  }
};

struct Singleton : ::testing::Test {
  void TearDown() override { Engine::ResetAll(); }
  Engine::Scene* NewScene(const char* name) { return Engine::World::AddScene(std::make_unique<Engine::Scene>(name)); }
};

}  // namespace

TEST(GameSettings, TogglesAndSystemLanguage) {
  GameSettings::Reset();
  EXPECT_FALSE(GameSettings::mute);
  EXPECT_FALSE(GameSettings::load);
  EXPECT_EQ(GameSettings::language, LanguageType::Ja);
  EXPECT_EQ(static_cast<int>(LanguageType::Ja), 0);
  EXPECT_EQ(static_cast<int>(LanguageType::En), 1);

  GameSettings::ToggleMute();
  EXPECT_TRUE(GameSettings::mute);
  GameSettings::ToggleMute();
  EXPECT_FALSE(GameSettings::mute);
  GameSettings::ToggleLanguage();
  EXPECT_EQ(GameSettings::language, LanguageType::En);
  GameSettings::ToggleLanguage();
  EXPECT_EQ(GameSettings::language, LanguageType::Ja);

  auto device = std::make_unique<Engine::RecordingDevice>();
  Engine::RecordingDevice* recording = device.get();
  Engine::Device::Set(std::move(device));
  std::pair<const char*, LanguageType> cases[] = {
      {"ja", LanguageType::Ja}, {"ja_JP.UTF-8", LanguageType::Ja}, {"ja-JP", LanguageType::Ja},
      {"en", LanguageType::En}, {"fr", LanguageType::En},          {"jam", LanguageType::En},
      {"", LanguageType::En},
  };
  for (auto [code, expected] : cases) {
    GameSettings::language = expected == LanguageType::Ja ? LanguageType::En : LanguageType::Ja;
    recording->language = code;
    GameSettings::SetToSystemLanguage();
    EXPECT_EQ(GameSettings::language, expected) << "device language: " << code;
  }
  // Switched to English in the settings, the title screen's start brings the device language back.
  recording->language = "ja";
  GameSettings::language = LanguageType::En;
  GameSettings::SetToSystemLanguage();
  EXPECT_EQ(GameSettings::language, LanguageType::Ja);

  // A build left in a test mode says so whenever the language is set up.
  Karv::KarvSettings testing;
  testing.testMode = true;
  Karv::KarvSettingManager::SetSettings(testing);
  {
    Engine::LogCapture log;
    GameSettings::SetToSystemLanguage();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "!!! TEST MODE !!!")) << log.Dump();
  }
  Karv::KarvSettingManager::Reset();
  Engine::Device::Set(nullptr);
  GameSettings::Reset();
}

TEST_F(Singleton, FirstInstanceStaysAndADuplicateIsDestroyed) {
  Keeper::seen.clear();
  Engine::Scene* scene = NewScene("Title");
  Keeper* first = scene->CreateRoot("Managers")->AddComponent<Keeper>();
  Engine::SceneObject* other = scene->CreateRoot("Other");
  Keeper* second = other->AddComponent<Keeper>();

  EXPECT_TRUE(first->wasRecorded);
  EXPECT_FALSE(second->wasRecorded);
  EXPECT_EQ(second->awakeCalls, 1);
  EXPECT_TRUE(second->IsDuplicate());
  EXPECT_TRUE(second->IsDestroyPending());
  Engine::World::UpdateComponents();
  Engine::World::FlushDestroyed();
  // The duplicate never came to life, and its end did not forget the real instance.
  EXPECT_EQ(Keeper::seen,
            (std::vector<std::string>{"Managers:OnEnable", "Managers:Start", "Other:OnDestroy, instance Managers"}));
  EXPECT_EQ(other->GetComponent<Keeper>(), nullptr);
  EXPECT_EQ(Keeper::RecordedInstance(), first);

  // The real instance is forgotten as it goes, not only once it is freed.
  Keeper::seen.clear();
  first->Destroy();
  Engine::World::FlushDestroyed();
  EXPECT_EQ(Keeper::seen.back(), "Managers:OnDestroy, instance none");
}

TEST_F(Singleton, InstanceEmptiesWhenItsObjectIsDestroyedAndIsFoundAgainByLookup) {
  Engine::Scene* scene = NewScene("Main");
  Engine::SceneObject* holder = scene->CreateRoot("Managers");
  Keeper* first = holder->AddComponent<Keeper>();
  ASSERT_EQ(Keeper::Instance(), first);

  // Made while the first is alive: stands down, and is not counted later either.
  Keeper* duplicate = scene->CreateRoot("Duplicate")->AddComponent<Keeper>();
  holder->Destroy();
  Engine::World::FlushDestroyed();
  EXPECT_EQ(Keeper::RecordedInstance(), nullptr);

  // An inactive object does not count; an active one is looked up and recorded.
  Engine::SceneObject* later = scene->CreateRoot("Later");
  later->SetActive(false);
  Keeper* third = later->AddComponent<Keeper>();
  {
    LogCapture log;
    EXPECT_EQ(Keeper::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Keeper is not attached to any gameobjects")) << log.Dump();
  }
  later->SetActive(true);  // wakes up and records itself
  EXPECT_EQ(Keeper::Instance(), third);
  EXPECT_NE(Keeper::Instance(), duplicate);
}

TEST_F(Singleton, GoesWithItsSceneAndNamesTheFullTypeWhenAbsent) {
  Engine::Scene* scene = NewScene("Main");
  scene->CreateRoot("Managers")->AddComponent<Keeper>();
  ASSERT_NE(Keeper::Instance(), nullptr);
  Engine::World::UnloadScene(scene);

  LogCapture log;
  EXPECT_EQ(Keeper::Instance(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "(anonymous namespace)::Keeper is not attached to any gameobjects"))
      << log.Dump();
  EXPECT_EQ(detail::TypeName(typeid(GameSettings)), "Karv::GameSettings");
}
