// What the paint room's game shows of itself besides the room, through the framework's own scenes and
// records: its name on the title screen, its id at the statistics server, its paint on a renderer.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "karv/settings/KarvSettingManager.h"
#include "karv/settings/RoomIdentity.h"
#include "rooms/paint/gadgets/PaintFadeMaterial.h"
#include "tests/rooms/paint/PaintRoom.h"

namespace {

TEST(PaintIdentity, TheFrameworksTitleSceneShowsThePaintRoomInBothLanguages) {
  for (const auto& [language, title] :
       {std::pair<const char*, const char*>{"ja", "<size=25>脱出ゲーム</size>\nPAINT ROOM"},
        {"en", "<size=25>Escape Game</size>\nPAINT ROOM"}}) {
    PaintTest::GameAssets assets;
    Engine::Headless stage;
    Engine::LogCapture log;
    auto device = std::make_unique<Engine::RecordingDevice>();
    device->language = language;
    Engine::Device::Set(std::move(device));
    ASSERT_TRUE(stage.LoadScene("Title"));
    stage.RunFrames(1);
    Engine::SceneObject* object = Engine::Headless::Find("Canvas/Stage/GameTitle");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetComponent<Engine::Text>()->GetText(), title) << language;
  }
}

TEST(PaintIdentity, TheGameIsCountedAsPaintAndDrawsItsPaint) {
  PaintTest::GameAssets assets;
  Karv::KarvSettingManager::Reset();
  EXPECT_EQ(Karv::KarvSettingManager::GetSettings().id, "paint") << "the room's settings over the framework's";
  Karv::KarvSettingManager::Reset();

  const Karv::RoomIdentity* identity = Karv::RoomIdentity::Registered();
  ASSERT_NE(identity, nullptr);
  EXPECT_EQ(identity->Problems(), "");
  // Players' saved games live there: it must never change.
  EXPECT_EQ(identity->DataFolderFor("paint_escape"), "paint_escape");
  Engine::Renderer renderer;
  ASSERT_TRUE(identity->registerMaterials);
  identity->registerMaterials(renderer.Materials());
  EXPECT_NE(renderer.Materials().Find(Paint::PAINT_FADE_MATERIAL), nullptr);
}

}  // namespace
