#include "rooms/paint/faces/FaceShelf.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/faces/WallLinks.h"

namespace Paint {

using Karv::FlagNode;

void FaceShelf::Init(Karv::RoomModel& roomModel) {
  left = Faces::Door;
  right = Faces::Desk;
  AddMoveOnClick(*this, NMShelf::bucketRect, Faces::Bucket, roomModel);
  AddMoveOnClick(*this, NMShelf::boxShelfRect, Faces::BoxShelf, roomModel);
  AddMoveOnClick(*this, NMShelf::doorPanelRect, Faces::DoorPanel, roomModel);
  // The bucket carries the bucket lock's clue, the box shelf the light switch: once those served,
  // the close-ups have nothing more to give.
  Bind(NMShelf::bucketRect, FlagNode::Not(Flags::BucketInputUnlocked), roomModel);
  Bind(NMShelf::boxShelfRect, FlagNode::Not(Flags::GetItemLightSwitch), roomModel);
  Bind(NMShelf::historyInputDisplay, FlagNode::Not(Flags::HistoryInputUnlocked), roomModel);
  Bind(NMShelf::tabletPenInputDisplay, FlagNode::Not(Flags::TabletPenInputUnlocked), roomModel);
}

ENGINE_REGISTER_COMPONENT(FaceShelf);

}  // namespace Paint
