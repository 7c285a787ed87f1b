/*
 * Starts a headless stage on a small scene for the box tests and reads texts back from it. Load
 * can run several times in one test, each time from a clean stage.
 */
#include "tests/karv/dialogs/BoxFixture.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"

namespace BoxTest {

std::string SceneXml(const std::string& extra) {
  return R"(<scene>
  <object name="Managers"><AlertBoxManager/></object>
  <object name="Canvas">
    <CanvasScaler mode="fit" reference="720,1280"/>
    <ProbeController/>
    <EscapeButtonListener/>
    <object name="Stage" anchor="stretch">
      <CanvasGroup/>
      <instance template="templates/alert_box/SettingsButton.xml" anchor="top-right" pivot="1,1" pos="-16,-16"/>)" +
         extra + R"(
    </object>
  </object>
</scene>)";
}

void BoxFixture::Load(const std::string& sceneName, const std::string& extra) {
  // Destroyed first, because a plain assignment would build the new stage while the old one still
  // exists.
  stage.reset();
  stage = std::make_unique<Engine::Headless>();
  // Must come before LoadXml, as the scene names this component.
  Engine::ComponentRegistry::Register<ProbeController>("ProbeController");
  ProbeController::languageUpdates = 0;
  auto recording = std::make_unique<Engine::RecordingDevice>();
  // Kept for the tests before ownership passes to Device.
  device = recording.get();
  Engine::Device::Set(std::move(recording));
  ASSERT_TRUE(stage->LoadXml(SceneXml(extra), sceneName));
  stage->RunFrames(1);
}

std::string BoxFixture::TextOf(const std::string& path) {
  Engine::SceneObject* o = Find(path);
  auto* text = o ? o->GetComponentInChildren<Engine::Text>(true) : nullptr;
  return text ? text->GetText() : "";
}

}  // namespace BoxTest
