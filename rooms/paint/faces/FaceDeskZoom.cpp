/*
 * Ties the close-up of the desk to the room's flags. Init must come first, as OnShow and the
 * clicks read the model it keeps; it also binds the clicks and the objects that come and go with
 * the flags. OnShow then sets both drawers and the stencil paper anew from the kept state.
 */
#include "rooms/paint/faces/FaceDeskZoom.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "karv/services/SceneController.h"
#include "karv/services/SoundManager.h"
#include "karv/state/FlagNode.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/content/Sounds.h"
#include "rooms/paint/faces/FaceDeskStencil.h"
#include "rooms/paint/faces/WallLinks.h"

namespace Paint {

using Karv::FlagNode;

namespace {
constexpr float IN_DRAWER_EXTENT = 20;
// The card lies flat and small on the desk top: a wide margin makes it easy to pick up.
constexpr float CARD_EXTENT = 50;
}  // namespace

void FaceDeskZoom::Init(Karv::RoomModel& roomModel) {
  model = &roomModel;
  back = Faces::Desk;
  stencilPaper = Find<StencilPaper>(Paths::stencilPaper);
  if (stencilPaper) stencilPaper->Init();

  // The callback sends this drawer through OpenDrawer too, so both drawers slide with the same
  // sound.
  leftDrawer.Wire(roomModel, InputViews::ColorWaterInput1, Flags::ColorWaterInput1Unlocked, {},
                  [this] { OpenDrawer(leftDrawer); });
  AddOnClick(Paths::rightDrawerRect, [this] { TapRightDrawer(); });
  AddMoveOnClick(*this, Paths::brushStandRect, Faces::BrushStand, roomModel);
  AddMoveOnClick(*this, Paths::deskStencilRect, Faces::DeskStencil, roomModel);

  RegisterAsItem(Paths::paintTube, Items::PaintTube, Flags::GetItemPaintTube, roomModel, nullptr, "", IN_DRAWER_EXTENT);
  // Both halves must hold: with the air conditioner off, or the card already taken, there is no
  // card here.
  RegisterAsItem(Paths::brushHint, Items::BrushHint, Flags::GetItemBrushHint, roomModel,
                 FlagNode::And(FlagNode::Id(Flags::AirConditionerPowerOn), FlagNode::Not(Flags::GetItemBrushHint)), "",
                 CARD_EXTENT);
  RegisterAsItem(Paths::stencil, Items::Stencil, Flags::GetItemStencil, roomModel, nullptr, "", IN_DRAWER_EXTENT);

  Bind(Paths::sprayRemoved, Flags::GetItemWhiteSpray, roomModel);
  // Once the brush box is open the brushes have told all they can.
  Bind(Paths::brushStandRect, FlagNode::Not(Flags::BrushInputUnlocked), roomModel);
  Bind(Paths::deskStencilRect, FlagNode::Not(Flags::GetItemWhiteSpray), roomModel);
}

void FaceDeskZoom::OnShow() {
  // An unlocked drawer stands open, as it was left: a continued game shows the desk the same.
  leftDrawer.Restore();
  // Never wired to a lock, this drawer has its flag read here by hand.
  rightDrawer.ShowOpened(model->GetFlag(Flags::DeskDrawerRightUnlocked));
  if (stencilPaper) stencilPaper->UpdateVisible(FaceDeskStencil::SprayPaintedFor(*this));
  RoomFace::OnShow();
}

void FaceDeskZoom::OpenDrawer(const LockBox& drawer) { drawer.Open(Sounds::Drawer); }

void FaceDeskZoom::TapRightDrawer() {
  if (model->GetFlag(Flags::DeskDrawerRightUnlocked)) {
    OpenDrawer(rightDrawer);
  } else if (model->IsItemSelected(Items::DrawerKey)) {
    // Flag and key are settled before the wait, so the half second delays only the sight of the
    // open drawer.
    model->SetFlag(Flags::DeskDrawerRightUnlocked);
    model->UseItem(Items::DrawerKey);
    // Without the freeze a second tap would find the flag set and open the drawer before the key
    // has turned.
    Karv::SceneController::Freeze();
    Karv::SoundManager::Play(Sounds::Unlock);
    Engine::Tweens::DelayedCall(UNLOCK_SECONDS, [this] {
      OpenDrawer(rightDrawer);
      Karv::SceneController::Resume();
    });
  } else {
    model->ShowMessage(model->IsItemSelected(Items::DrawerKeyStained) ? MessageKey::desk_drawer_key_stained
                                                                      : MessageKey::locked2);
  }
}

ENGINE_REGISTER_COMPONENT(FaceDeskZoom);

}  // namespace Paint
