/*
 * Links three turning crayons to their end marks and lets the player put the missing crayons into
 * the box. Taps on a crayon and on its mark both end in CrayonPivot::Next, whose callback turns
 * the mark, so the two cannot be turned separately by a tap. The PutItemCrayons flag decides what
 * the box offers: the empty slots before it is set, the green and blue crayons and the way to the
 * end view after.
 */
#include "rooms/paint/items/ItemZoomCrayonBox.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/services/SoundManager.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/content/Sounds.h"
#include "rooms/paint/items/CrayonPivot.h"

namespace Paint {

using Karv::BehaviourExtension;

void ItemZoomCrayonBox::Init(Karv::RoomModel& model) {
  roomModel = &model;
  redPivot = Find<CrayonPivot>(NMCrayonBox::crayonRedPivot);
  greenPivot = Find<CrayonPivot>(NMCrayonBox::crayonGreenPivot);
  bluePivot = Find<CrayonPivot>(NMCrayonBox::crayonBluePivot);
  redMark = FindObject(NMCrayonBox::crayonMarkRed);
  greenMark = FindObject(NMCrayonBox::crayonMarkGreen);
  blueMark = FindObject(NMCrayonBox::crayonMarkBlue);
  // The pivot's callback runs on a turn but not during its Init, so the mark is set to state 0 by
  // hand to match. A missing pivot or mark is passed over.
  const auto wire = [&model](CrayonPivot* pivot, int states, Engine::SceneObject* mark) {
    if (pivot) pivot->Init(states, model, [mark](int state) { UpdateMark(mark, state); });
    UpdateMark(mark, 0);
  };
  wire(redPivot, RED_STATES, redMark);
  wire(greenPivot, GREEN_STATES, greenMark);
  wire(bluePivot, BLUE_STATES, blueMark);

  AddOnClick(NMCrayonBox::sideRect, [this] { ShowSide(); });
  AddOnClick(NMCrayonBox::side, [this] { CloseSide(); });
  AddOnClick(NMCrayonBox::slotRect, [this] { CheckCrayon(); });
  const auto turnOnTap = [this](const char* mark, CrayonPivot* pivot) {
    AddOnClick(
        mark,
        [pivot] {
          if (pivot) pivot->Next();
        },
        MARK_EXTENT);
  };
  turnOnTap(NMCrayonBox::crayonMarkRed, redPivot);
  turnOnTap(NMCrayonBox::crayonMarkGreen, greenPivot);
  turnOnTap(NMCrayonBox::crayonMarkBlue, bluePivot);

  // The slot region follows the opposite of the flag that the blue and green crayons follow. The
  // red pivot is not bound, as its crayon is in the box from the start.
  Bind(NMCrayonBox::slotRect, Karv::FlagNode::Not(Flags::PutItemCrayons), model);
  Bind(NMCrayonBox::crayonBluePivot, Flags::PutItemCrayons, model);
  Bind(NMCrayonBox::crayonGreenPivot, Flags::PutItemCrayons, model);
}

void ItemZoomCrayonBox::OnShow() { CloseSide(); }

// Sets the angle outright, so it can be repeated without adding up: state 3 stands at 180 degrees.
void ItemZoomCrayonBox::UpdateMark(Engine::SceneObject* target, int state) {
  if (target) target->Rect().SetLocalRotation(static_cast<float>(state) * MARK_STEP_DEGREES);
}

void ItemZoomCrayonBox::ShowSide() {
  BehaviourExtension::SetVisible(*this, NMCrayonBox::sideRect, false);
  BehaviourExtension::SetVisible(*this, NMCrayonBox::side, true);
}

// Also serves as the refresh of the normal view: OnShow and CheckCrayon call it to bring sideRect
// in line with the flag.
void ItemZoomCrayonBox::CloseSide() {
  // The end shows the crayons' marks: nothing to see there while two slots are empty.
  BehaviourExtension::SetVisible(*this, NMCrayonBox::sideRect, roomModel && roomModel->GetFlag(Flags::PutItemCrayons));
  BehaviourExtension::SetVisible(*this, NMCrayonBox::side, false);
}

void ItemZoomCrayonBox::CheckCrayon() {
  if (!roomModel) return;
  if (!roomModel->IsItemSelected(Items::Crayons)) {
    roomModel->ShowMessage(MessageKey::zoom_item_crayon_box_empty);
    return;
  }
  // Must come before CloseSide below, which reads the flag to decide whether the end can be
  // tapped.
  roomModel->SetFlag(Flags::PutItemCrayons);
  roomModel->UseItem(Items::Crayons);
  roomModel->ShowMessage(MessageKey::zoom_item_crayon_box_put);
  CloseSide();
  Karv::SoundManager::Play(Sounds::PutLight);
}

// The icon follows the same flag as the close-up, so it needs no call from CheckCrayon.
void ItemIconCrayonBox::Init(Karv::RoomModel& roomModel) { Bind(CRAYON_BOX_PUT, Flags::PutItemCrayons, roomModel); }

ENGINE_REGISTER_COMPONENT(ItemZoomCrayonBox);
ENGINE_REGISTER_COMPONENT(ItemIconCrayonBox);

}  // namespace Paint
