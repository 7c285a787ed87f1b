/*
 * Runs the stencil stand, where the sheet is sprayed bare or through the stencil. The sheet's
 * state is one bool per arrangement in painted, mirrored as bits in a custom value of the room
 * model. With the stencil selected, a tap opens the rotation choice, whose pick comes back through
 * OnSelectArrange; without it, a tap on the paper calls that method directly for a bare spray.
 * OnSelectArrange adds paint, while SetPainted replaces the whole state, to restore or to wipe it.
 */
#include "rooms/paint/faces/FaceDeskStencil.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "karv/room/RoomView.h"
#include "karv/scenes/MainController.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/services/SceneController.h"
#include "karv/services/SoundManager.h"
#include "karv/state/FlagNode.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/content/Sounds.h"

namespace Paint {

using Karv::BehaviourExtension;
using Karv::FlagNode;
using Paths = NMDeskStencil;

namespace {

// Entry i goes to bit i, so entries 0 and 1 painted give 1 + 2 = 3. PaintedOf relies on the same
// order, and so does a number already stored.
int BitsOf(const FaceDeskStencil::Painted& painted) {
  int bits = 0;
  for (std::size_t i = 0; i < painted.size(); ++i)
    if (painted[i]) bits |= 1 << i;
  return bits;
}

// The shift binds tighter than the &, so this tests bit i: the number 2 leaves entry 0 clean and
// paints entry 1. Bits beyond the array are ignored, and 0 gives a clean sheet.
FaceDeskStencil::Painted PaintedOf(int bits) {
  FaceDeskStencil::Painted painted{};
  for (std::size_t i = 0; i < painted.size(); ++i) painted[i] = (bits >> i & 1) != 0;
  return painted;
}

bool AnyPainted(const FaceDeskStencil::Painted& painted) {
  for (bool p : painted)
    if (p) return true;
  return false;
}

}  // namespace

void FaceDeskStencil::Init(Karv::RoomModel& model) {
  roomModel = &model;
  back = Faces::DeskZoom;
  highFPS = true;
  // The paper has to be found and initialised before the end of Init, where SetPainted already
  // shows the stored sheet on it. Paper and rotation choice may both be missing, so each use tests
  // them.
  stencilPaper = Find<StencilPaper>(Paths::stencilPaper);
  if (stencilPaper) stencilPaper->Init();
  stencilRotationSelect = Find<StencilRotationSelect>(Paths::selectRotation);
  if (stencilRotationSelect) stencilRotationSelect->Init([this](int turn) { OnSelectArrange(turn); });

  AddOnClick(Paths::selectRotation, [this] {
    if (stencilRotationSelect) stencilRotationSelect->Close();
  });
  AddOnClick(Paths::stencilRect, [this] { TapPaper(); });
  AddOnClick(Paths::sprayRect, [this] { TapSpray(); });
  AddOnClick(Paths::resetLabel, [this] {
    ClearPaper();
    UpdateResetLabel();
  });
  Bind(Paths::sprayRemoved, Flags::GetItemWhiteSpray, model);
  Bind(Paths::sprayRect, FlagNode::Not(Flags::GetItemWhiteSpray), model);
  // Once the can is taken the paper ends with it: there is nothing left to spray with.
  Bind(Paths::stencilRect, FlagNode::Not(Flags::GetItemWhiteSpray), model);

  // The sheet as it was left: a sheet sprayed before the stencil was found is wiped as the player
  // leaves the stand, one sprayed after is the clue and stays; a game ended on the stand in between
  // continues with the sheet it had.
  SetPainted(PaintedOf(model.GetCustom(CustomFlags::StencilSprayPainted)));
}

// Brings the stand back to rest whatever was shown last: no choice open, the can in its place
// unless it has been taken, and the can in use hidden.
void FaceDeskStencil::OnShow() {
  UpdateResetLabel();
  if (stencilRotationSelect) stencilRotationSelect->Close();
  BehaviourExtension::SetVisible(*this, Paths::sprayPlaced, !roomModel->GetFlag(Flags::GetItemWhiteSpray));
  BehaviourExtension::SetVisible(*this, Paths::sprayUsed, false);
  UpdateLanguage();
}

// Wiping goes through SetPainted, so the stored number is cleared along with the sheet.
void FaceDeskStencil::OnClose() {
  RoomFace::OnClose();
  if (!roomModel->GetFlag(Flags::StencilHintShown)) ClearPaper();
}

// A rotation choice that is open is shown anew; a closed one is left alone, so that a change of
// language does not open it.
void FaceDeskStencil::UpdateLanguage() {
  BehaviourExtension::SetText(*this, Paths::resetLabel, MessageKey::desk_stencil_reset);
  if (stencilRotationSelect && stencilRotationSelect->IsShown()) stencilRotationSelect->Show();
}

// The clean sheet is static because a reference is returned, and a local one would be gone by
// then. It answers when there is no view or no stand in it.
const FaceDeskStencil::Painted& FaceDeskStencil::SprayPaintedFor(const Engine::Component& face) {
  static const Painted clean{};
  Engine::SceneObject* parent = face.Object() ? face.Object()->Parent() : nullptr;
  Karv::RoomView* view = parent ? parent->GetComponent<Karv::RoomView>() : nullptr;
  if (!view) view = Karv::MainController::roomView();
  const FaceDeskStencil* stand = view ? view->GetFace<FaceDeskStencil>() : nullptr;
  return stand ? stand->isSprayPainted() : clean;
}

// Without the stencil only a sheet with no paint at all is sprayed, so further taps do nothing
// until it is wiped.
void FaceDeskStencil::TapPaper() {
  if (roomModel->IsItemSelected(Items::Stencil)) return ShowRotationSelect();
  if (!AnyPainted(painted)) OnSelectArrange(SPRAY_ONLY);
}

void FaceDeskStencil::TapSpray() {
  if (roomModel->IsItemSelected(Items::Stencil)) return ShowRotationSelect();
  roomModel->MoveFace(Faces::DeskSpray);
}

// The index names both the arrangement and its entry in painted. One without an arrangement
// returns before anything is changed or frozen.
void FaceDeskStencil::OnSelectArrange(int index) {
  StencilArrange* arrange = stencilPaper ? stencilPaper->GetStencilArrange(index) : nullptr;
  if (!arrange) return;
  // Kept at once; the sheet shows the paint as the spray settles.
  painted[static_cast<std::size_t>(index)] = true;
  // Paint adds up: with entry 0 already sprayed, spraying entry 1 takes the stored number from 1
  // to 3.
  roomModel->SetCustom(CustomFlags::StencilSprayPainted, BitsOf(painted));
  // The first spray once the stencil has been found is the one that shows the clue.
  if (roomModel->GetFlag(Flags::GetItemStencil) && !roomModel->GetFlag(Flags::StencilHintShown))
    roomModel->SetFlag(Flags::StencilHintShown);
  Karv::SceneController::Freeze();
  // The spray plays on after this method returns, so its callbacks reach the face through a handle
  // and test it first.
  Engine::Handle<FaceDeskStencil> self(this);
  auto onSpray = [self] {
    if (!self) return;
    BehaviourExtension::SetVisible(*self.Get(), Paths::sprayPlaced, false);
    BehaviourExtension::SetVisible(*self.Get(), Paths::sprayUsed, true);
    Karv::SoundManager::Play(Sounds::Spray);
  };
  // Copied now, so that the completion does not need the arrangement any more.
  const std::string message = arrange->getMessage();
  arrange->PlaySpray(onSpray, true)->OnComplete([self, message] {
    if (self) {
      self->roomModel->ShowMessage(message);
      self->UpdateResetLabel();
      BehaviourExtension::SetVisible(*self.Get(), Paths::sprayPlaced, true);
      BehaviourExtension::SetVisible(*self.Get(), Paths::sprayUsed, false);
    }
    // Outside the test on purpose: the Freeze above must be undone even if the face is gone, or
    // input would stay frozen.
    Karv::SceneController::Resume();
  });
}

void FaceDeskStencil::ShowRotationSelect() {
  // The stencil cannot be laid on a sheet already sprayed all over: that one is wiped first.
  if (painted[SPRAY_ONLY]) {
    ClearPaper();
    UpdateResetLabel();
  }
  if (stencilRotationSelect) stencilRotationSelect->Show();
}

void FaceDeskStencil::ClearPaper() { SetPainted(Painted{}); }

void FaceDeskStencil::UpdateResetLabel() {
  BehaviourExtension::SetVisible(*this, Paths::resetLabel, AnyPainted(painted));
}

// The write is skipped when the stored number already matches, as when Init restores the sheet.
// The reset label is not touched here, so whoever wipes the sheet while the stand is shown updates
// it too.
void FaceDeskStencil::SetPainted(const Painted& value) {
  painted = value;
  if (stencilPaper) stencilPaper->UpdateVisible(painted);
  if (roomModel->GetCustom(CustomFlags::StencilSprayPainted) != BitsOf(painted))
    roomModel->SetCustom(CustomFlags::StencilSprayPainted, BitsOf(painted));
}

ENGINE_REGISTER_COMPONENT(FaceDeskStencil);

}  // namespace Paint
