#include "rooms/paint/faces/FaceDesk.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tweens.h"
#include "karv/state/RoomModel.h"
#include "karv/services/SoundManager.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/content/Sounds.h"
#include "rooms/paint/faces/FaceDeskStencil.h"
#include "rooms/paint/faces/WallLinks.h"

namespace Paint {

using Karv::FlagNode;

namespace {

// Does nothing when the handle yields no object, so sequence callbacks can use it without a check
// of their own.
void SetActive(const Engine::Handle<Engine::SceneObject>& object, bool active) {
  if (auto* o = object.Get()) o->SetActive(active);
}

}  // namespace

void FaceDesk::Init(Karv::RoomModel& roomModel) {
  model = &roomModel;
  left = Faces::Shelf;
  right = Faces::Closet;
  highFPS = true;
  brushHintFallingPivot = FindObject(NMDesk::brushHintFallingPivot);
  brushHintFalling = FindObject(NMDesk::brushHintFalling);
  brushHintFallingTarget = FindObject(NMDesk::brushHintFallingTarget);
  stencilPaper = Find<StencilPaper>(NMDesk::stencilPaper);
  if (stencilPaper) stencilPaper->Init();

  AddMoveOnClick(*this, NMDesk::deskRect, Faces::DeskZoom, roomModel);
  // The remote never enters the inventory: its close-up is shown straight from the wall.
  AddOnClick(NMDesk::remoteRect, [this] { model->ShowItem(Items::Remote); });

  Bind(NMDesk::airConditionerOn, Flags::AirConditionerPowerOn, roomModel);
  Bind(NMDesk::brushHint,
       FlagNode::And(FlagNode::Id(Flags::AirConditionerPowerOn), FlagNode::Not(Flags::GetItemBrushHint)), roomModel);
  Bind(NMDesk::colorWaterInput1Display, FlagNode::Not(Flags::ColorWaterInput1Unlocked), roomModel);
  Bind(NMDesk::sprayRemoved, Flags::GetItemWhiteSpray, roomModel);
  // With the spray can gone the desk holds nothing more to do.
  Bind(NMDesk::deskRect, FlagNode::Not(Flags::GetItemWhiteSpray), roomModel);
  // Put away once the glowing marks are read and the blue paint is taken (till then the white room
  // may need the cold), but not before the air conditioner runs: its draught gives the card the
  // rest of the room needs.
  Bind(NMDesk::remoteRect,
       FlagNode::Or({FlagNode::Not(Flags::FluorescenceInputUnlocked), FlagNode::Not(Flags::GetItemBluePaint),
                     FlagNode::Not(Flags::AirConditionerPowerOn)}),
       roomModel);
}

void FaceDesk::OnShow() {
  RoomFace::OnShow();
  // The card only falls while the remote's sequence plays; any other time it lies on the desk.
  if (brushHintFallingPivot) brushHintFallingPivot->SetActive(false);
  if (stencilPaper) stencilPaper->UpdateVisible(FaceDeskStencil::SprayPaintedFor(*this));
}

// Builds the whole start-up as one sequence and leaves freezing input to the caller. Times add up
// from its start: the unit runs after 0.5 s, the falling card appears at 0.7 s and, after a fall
// of 1.5 s, the lying card replaces it at 2.2 s.
Engine::SequencePtr FaceDesk::PlayAirConditionerOn() {
  Engine::Handle<Engine::SceneObject> running(FindObject(NMDesk::airConditionerOn));
  Engine::Handle<Engine::SceneObject> card(FindObject(NMDesk::brushHint));
  Engine::Handle<Engine::SceneObject> pivot(brushHintFallingPivot);
  Karv::RoomModel* room = model;
  // These two are hidden at once, while the sequence is still being built, so neither shows during
  // the opening pause.
  SetActive(running, false);
  SetActive(card, false);

  auto sequence = Engine::Tweens::Sequence()
                      ->AppendInterval(START_PAUSE_SECONDS)
                      ->AppendCallback([running] {
                        SetActive(running, true);
                        Karv::SoundManager::Play(Sounds::AirConditioner);
                      })
                      ->AppendInterval(BLOW_PAUSE_SECONDS)
                      ->AppendCallback([pivot] { SetActive(pivot, true); });
  if (brushHintFallingPivot && brushHintFallingTarget) {
    // The target's position is read here, while building, not when the fall begins.
    sequence->Append(Engine::Tweens::MoveAnchored(brushHintFallingPivot,
                                                  brushHintFallingTarget->Rect().AnchoredPosition(), FALL_SECONDS)
                         ->SetEase(Engine::Ease::OutQuad));
  }
  // Join runs the sway alongside the fall for the same 1.5 s. It shakes a different object from
  // the one being moved, so the two tweens do not write to the same position.
  if (brushHintFalling)
    sequence->Join(Engine::Tweens::PunchPosition(brushHintFalling, {FALL_SWAY, 0}, FALL_SECONDS, FALL_SWAYS, 1));
  // The falling card goes and the bound one returns in the same callback, so the card never shows
  // twice or vanishes for a moment.
  return sequence->AppendCallback([room, pivot, card] {
    if (room) room->ShowMessage(MessageKey::desk_air_conditioner_on);
    SetActive(pivot, false);
    SetActive(card, true);
    Karv::SoundManager::Play(Sounds::Card);
  });
}

ENGINE_REGISTER_COMPONENT(FaceDesk);

}  // namespace Paint
