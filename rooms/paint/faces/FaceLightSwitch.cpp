#include "rooms/paint/faces/FaceLightSwitch.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/services/SoundManager.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/content/Sounds.h"
#include "rooms/paint/faces/FaceDoor.h"

namespace Paint {

void FaceLightSwitch::Init(Karv::RoomModel& model) {
  roomModel = &model;
  back = Faces::Door;
  Bind(NMLightSwitch::lightSwitchPut, Flags::PutItemLightSwitch, model);
  AddOnClick(NMLightSwitch::lightSwitchRect, [this] { OnSwitchClick(); });
  Karv::RoomFace::Init(model);
}

void FaceLightSwitch::OnSwitchClick() {
  if (roomModel->GetFlag(Flags::PutItemLightSwitch)) {
    // The light is the door's: switch it there and show the player what it did.
    if (FaceDoor* door = FaceDoor::Of(*this)) door->ToggleLight();
    roomModel->MoveFace(Faces::Door);
    return;
  }
  if (roomModel->IsItemSelected(Items::LightSwitch)) {
    // Fitting it is all: the light stays as it was until the fitted switch is pressed.
    roomModel->UseItem(Items::LightSwitch);
    roomModel->SetFlag(Flags::PutItemLightSwitch);
    roomModel->ShowMessage(MessageKey::light_switch_put);
    Karv::SoundManager::Play(Sounds::Switch);
    return;
  }
  roomModel->ShowMessage(MessageKey::light_switch_none);
}

ENGINE_REGISTER_COMPONENT(FaceLightSwitch);

}  // namespace Paint
