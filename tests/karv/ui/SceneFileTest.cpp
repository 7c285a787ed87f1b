/*
 * Loads a scene from XML text and checks that the class names and attributes in it produce working
 * managers and a working message box. The managers read their files from a test data folder during
 * loading and the first update; after that the test asks them for texts and a sound, and passes
 * one of those texts through the box to its Text component.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Text.h"
#include "karv/messages/MobMessageBox.h"
#include "karv/settings/GameSettings.h"
#include "karv/services/SoundManager.h"
#include "karv/services/TextAssetManager.h"
#include "engine/core/Reset.h"

using namespace Karv;

// The managers and the message box as a scene file names them, with their editor values.
TEST(SceneFile, ManagersAndMessageBoxComeFromTheirClassNames) {
  // The asset root is global, so the old one is kept and put back as soon as the managers have
  // started.
  std::string previousRoot = Engine::Assets::Root();
  Engine::Assets::SetRoot(std::string(PROJECT_SOURCE_TREE) + "/tests/karv/utils/data");
  Engine::ResetAll();

  const char* xml = R"(<scene>
  <object name="Managers">
    <TextAssetManager message="messages.xml" hint="hints.xml"/>
    <SoundManager clips="Click; Get"/>
  </object>
  <object name="Stage">
    <object name="MessageBox"><Text size="28"/><MobMessageBox/></object>
  </object>
</scene>)";
  // Created before loading, so that errors from parsing and from the first update both count
  // below.
  Engine::LogCapture log;
  auto scene = Engine::SceneLoader::LoadString(xml, "Main", "inline");
  ASSERT_NE(scene, nullptr);
  Engine::Scene* loaded = Engine::World::AddScene(std::move(scene));
  Engine::World::UpdateComponents();
  Engine::Assets::SetRoot(previousRoot);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << log.Dump();

  EXPECT_EQ(TextAssetManager::GetMessage("door.light_off"), "暗くて何も見えない。");
  EXPECT_EQ(TextAssetManager::GetHintNodeList().size(), 2u);
  // "Get" is the second entry of "Click; Get", so this also shows that the space after the
  // semicolon doesn't become part of the clip's name.
  SoundManager::Play("Get");
  ASSERT_EQ(Engine::Audio::Played().size(), 1u);
  EXPECT_EQ(Engine::Audio::Played()[0].clip, "Get");

  Engine::SceneObject* boxObject = loaded->Find("Stage/MessageBox");
  ASSERT_NE(boxObject, nullptr);
  auto* box = boxObject->GetComponent<MobMessageBox>();
  ASSERT_NE(box, nullptr);
  Observable<std::string> message{""};
  box->Follow(message);
  message.SetValue(TextAssetManager::GetMessage("door.light_off"));
  EXPECT_EQ(boxObject->GetComponent<Engine::Text>()->GetText(), "暗くて何も見えない。");

  // The box still follows the local message, so the reset comes while that observable exists.
  Engine::ResetAll();
}
