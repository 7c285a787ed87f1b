/*
 * Offers two items, a lock box and a tappable picture on one face. Init wires the taps, which act
 * later through the stored model; the room light, read from FaceDoor, decides both the overlay at
 * each showing and the picture's message at each tap.
 */
#include "rooms/paint/faces/FaceSubRoomWhite.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/faces/FaceDoor.h"

namespace Paint {

using Karv::BehaviourExtension;

namespace {
constexpr float PICKUP_EXTENT = 20;
}  // namespace

void FaceSubRoomWhite::Init(Karv::RoomModel& model) {
  roomModel = &model;
  back = Faces::Door;

  AddOnClick(NMSubRoomWhite::hintRect, [this] {
    // Asked at the tap, not in Init, so the message follows the light as it is then: lit gives the
    // room's own hint, dark the fluorescent one.
    roomModel->ShowMessage(FaceDoor::IsLightOnFor(*this) ? MessageKey::sub_room_white_hint
                                                         : MessageKey::fluorescent_hint);
  });
  fluorescenceBox.Wire(model, InputViews::FluorescenceInput, Flags::FluorescenceInputUnlocked);

  RegisterAsItem(NMSubRoomWhite::palette, Items::Palette, Flags::GetItemPalette, model, nullptr, "", PICKUP_EXTENT);
  // Once the blue paint is found the temperature paint has served its purpose.
  RegisterAsItem(NMSubRoomWhite::bluePaint, Items::BluePaint, Flags::GetItemBluePaint, model, nullptr, "",
                 PICKUP_EXTENT, [this] { roomModel->UseItem(Items::TemperaturePaint); });
}

void FaceSubRoomWhite::OnShow() {
  BehaviourExtension::SetVisible(*this, NMSubRoomWhite::dark, !FaceDoor::IsLightOnFor(*this));
  fluorescenceBox.Close();
  Karv::RoomFace::OnShow();
}

ENGINE_REGISTER_COMPONENT(FaceSubRoomWhite);

}  // namespace Paint
