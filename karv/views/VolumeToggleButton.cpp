/*
 * Keeps a picture in step with the game's mute setting: Start finds the picture once, and a tap
 * flips the setting and then redraws from its new value.
 */
#include "karv/views/VolumeToggleButton.h"

#include "engine/core/Actions.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "karv/settings/GameSettings.h"

namespace Karv {

void VolumeToggleButton::Start() {
  Engine::SceneObject* child = Object()->Find("Image");
  image = child ? child->GetComponent<Engine::Image>() : nullptr;
  if (!image) Engine::Log::Error(Object()->Path() + "/Image is not found.");
  ShowState();
}

void VolumeToggleButton::Toggle() {
  GameSettings::ToggleMute();
  ShowState();
}

void VolumeToggleButton::ShowState() {
  // Without an Image child the tap still switches the sound; only the picture is missing, which
  // Start has logged.
  if (image) image->SetSprite(GameSettings::mute ? offSprite : onSprite);
}

void VolumeToggleButton::DescribeFields(Engine::Fields& f) {
  f.Add("on-sprite", onSprite).Add("off-sprite", offSprite);
}

ENGINE_REGISTER_COMPONENT(VolumeToggleButton);
ENGINE_REGISTER_ACTION(VolumeToggleButton, Toggle);

}  // namespace Karv
