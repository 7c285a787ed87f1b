#include "rooms/paint/faces/FaceSubRoomRed.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/BehaviourExtension.h"
#include "karv/room/RoomModel.h"
#include "karv/utils/SoundManager.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/content/Sounds.h"

using Karv::BehaviourExtension;

void FaceSubRoomRed::Init(Karv::RoomModel& model) {
  roomModel = &model;
  back = Faces::Door;
  Bind(NMSubRoomRed::gradationInputDisplay, Karv::FlagNode::Not(Flags::GradationInputUnlocked), model);
  AddOnClick(NMSubRoomRed::gradationInputRect, [this] {
    if (roomModel->GetFlag(Flags::GradationInputUnlocked))
      OpenBox();
    else
      roomModel->ShowInputView(InputViews::GradationInput);
  });
  // The code was entered while this face waits behind the input view.
  model.SubscribeFlag(Flags::GradationInputUnlocked,
                      [this] { PlayInputViewAccepted([this] { OpenBox(); }, *roomModel, Sounds::Accept); });
  RegisterAsItem(NMSubRoomRed::colorSample, Items::ColorSample, Flags::GetItemColorSample, model, nullptr, "",
                 COLOR_SAMPLE_EXTENT);
}

void FaceSubRoomRed::OnShow() {
  RoomFace::OnShow();
  CloseBox();
}

void FaceSubRoomRed::CloseBox() {
  BehaviourExtension::SetVisible(*this, NMSubRoomRed::gradationInputRect, true);
  BehaviourExtension::SetVisible(*this, NMSubRoomRed::gradationInputOpened, false);
}

void FaceSubRoomRed::OpenBox() {
  BehaviourExtension::SetVisible(*this, NMSubRoomRed::gradationInputRect, false);
  BehaviourExtension::SetVisible(*this, NMSubRoomRed::gradationInputOpened, true);
  Karv::SoundManager::Play(Sounds::OpenBox);
}

ENGINE_REGISTER_COMPONENT(FaceSubRoomRed);
