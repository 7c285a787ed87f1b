/*
 * Turns taps on the closet wall into moves and shows or hides its lock fronts by the room's flags.
 * Init must run first, as it keeps the room model that the tap handler and OpenCloset use later.
 * While the closet is locked, a tap on it leads to the lock's own face; once the unlock flag is
 * set, the same tap plays OpenCloset, which ends in the opened closet.
 */
#include "rooms/paint/faces/FaceCloset.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tweens.h"
#include "karv/state/RoomModel.h"
#include "karv/services/SceneController.h"
#include "karv/services/SoundManager.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/content/Sounds.h"
#include "rooms/paint/faces/WallLinks.h"

namespace Paint {

using Karv::FlagNode;

void FaceCloset::Init(Karv::RoomModel& roomModel) {
  model = &roomModel;
  left = Faces::Desk;
  right = Faces::WallExit;
  AddMoveOnClick(*this, NMCloset::wallShelfRect, Faces::WallShelf, roomModel);
  // The flag is read at each tap, not once in Init, so one handler serves both the locked and the
  // unlocked closet.
  AddOnClick(NMCloset::closetRect, [this] {
    if (model->GetFlag(Flags::ColorSampleInputUnlocked)) {
      OpenCloset();
      return;
    }
    model->MoveFace(Faces::ColorSampleInput);
    model->ShowMessage(MessageKey::locked1);
  });
  // The wall shows every lock front of the wall shelf and of the closet, as the close-ups do.
  Bind(NMCloset::bucketInputDisplay, FlagNode::Not(Flags::BucketInputUnlocked), roomModel);
  Bind(NMCloset::paletteInputDisplay, FlagNode::Not(Flags::PaletteInputUnlocked), roomModel);
  Bind(NMCloset::brushInputDisplay, FlagNode::Not(Flags::BrushInputUnlocked), roomModel);
  Bind(NMCloset::stencilInputDisplay, FlagNode::Not(Flags::StencilInputUnlocked), roomModel);
  Bind(NMCloset::colorSampleInputDisplay, FlagNode::Not(Flags::ColorSampleInputUnlocked), roomModel);
  Bind(NMCloset::paintTubeInputDisplay, FlagNode::Not(Flags::PaintTubeInputUnlocked), roomModel);
  // The crayons are the wall shelf's last content; the closet is done once the washed key has opened
  // the last box whose clue it holds.
  Bind(NMCloset::wallShelfRect, FlagNode::Not(Flags::GetItemCrayons), roomModel);
  // With the key taken but the second water lock still shut, And is false and Not keeps the closet
  // open to taps; it takes both flags to end that.
  Bind(NMCloset::closetRect, FlagNode::Not(FlagNode::And(Flags::GetItemDrawerKey, Flags::ColorWaterInput2Unlocked)),
       roomModel);
}

// OpenCloset leaves the opened picture active when it moves on, so it is put away here before the
// wall is seen again.
void FaceCloset::OnShow() {
  if (Engine::SceneObject* opened = FindObject(NMCloset::closetOpened)) opened->SetActive(false);
}

// The callbacks run after this method has returned, hence the handle, which is asked again for the
// object. The Freeze of the first callback pairs with the Resume of the last.
Engine::SequencePtr FaceCloset::OpenCloset() {
  Engine::Handle<Engine::SceneObject> opened(FindObject(NMCloset::closetOpened));
  Karv::RoomModel* room = model;
  return Engine::Tweens::Sequence()
      ->AppendCallback([opened] {
        Karv::SceneController::Freeze();
        if (auto* o = opened.Get()) o->SetActive(true);
        Karv::SoundManager::Play(Sounds::OpenBox);
      })
      ->AppendInterval(OPEN_SECONDS)
      ->AppendCallback([room] {
        // The move comes while input is still frozen, so that no tap reaches the wall in between.
        if (room) room->MoveFace(Faces::ClosetOpened);
        Karv::SceneController::Resume();
      });
}

ENGINE_REGISTER_COMPONENT(FaceCloset);

}  // namespace Paint
