#include "rooms/paint/faces/FaceSubRoomWhite.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/BehaviourExtension.h"
#include "karv/room/RoomModel.h"
#include "karv/utils/SoundManager.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/content/Sounds.h"
#include "rooms/paint/faces/FaceDoor.h"

using Karv::BehaviourExtension;

namespace {
constexpr float PICKUP_EXTENT = 20;
}  // namespace

void FaceSubRoomWhite::Init(Karv::RoomModel& model) {
  roomModel = &model;
  back = Faces::Door;

  AddOnClick(NMSubRoomWhite::hintRect, [this] {
    roomModel->ShowMessage(FaceDoor::IsLightOnFor(*this) ? "sub_room_white.hint" : "fluorescent_hint");
  });
  AddOnClick(NMSubRoomWhite::fluorescenceInputRect, [this] {
    if (roomModel->GetFlag(Flags::FluorescenceInputUnlocked))
      OpenBox();
    else
      roomModel->ShowInputView(InputViews::FluorescenceInput);
  });
  // The lock accepted its code: its view closes, then the box opens.
  model.SubscribeFlag(this, Karv::NameOf(Flags::FluorescenceInputUnlocked),
                      [this] { PlayInputViewAccepted([this] { OpenBox(); }, *roomModel, Sounds::Accept); });
  Bind(NMSubRoomWhite::fluorescenceInputDisplay, Karv::FlagNode::Not(Flags::FluorescenceInputUnlocked), model);

  RegisterAsItem(NMSubRoomWhite::palette, Items::Palette, Flags::GetItemPalette, model, nullptr, "", PICKUP_EXTENT);
  // Once the blue paint is found the temperature paint has served its purpose.
  RegisterAsItem(NMSubRoomWhite::bluePaint, Items::BluePaint, Flags::GetItemBluePaint, model, nullptr, "",
                 PICKUP_EXTENT, [this] { roomModel->UseItem(Items::TemperaturePaint); });
}

void FaceSubRoomWhite::OnShow() {
  BehaviourExtension::SetVisible(*this, NMSubRoomWhite::dark, !FaceDoor::IsLightOnFor(*this));
  CloseBox();
  Karv::RoomFace::OnShow();
}

void FaceSubRoomWhite::CloseBox() {
  BehaviourExtension::SetVisible(*this, NMSubRoomWhite::fluorescenceInputRect, true);
  BehaviourExtension::SetVisible(*this, NMSubRoomWhite::fluorescenceInputOpened, false);
}

void FaceSubRoomWhite::OpenBox() {
  BehaviourExtension::SetVisible(*this, NMSubRoomWhite::fluorescenceInputRect, false);
  BehaviourExtension::SetVisible(*this, NMSubRoomWhite::fluorescenceInputOpened, true);
  Karv::SoundManager::Play(Sounds::OpenBox);
}

ENGINE_REGISTER_COMPONENT(FaceSubRoomWhite);
