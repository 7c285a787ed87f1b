#include "rooms/paint/faces/FaceWallExit.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/faces/WallLinks.h"

namespace Paint {

using Karv::FlagNode;

void FaceWallExit::Init(Karv::RoomModel& roomModel) {
  left = Faces::Closet;
  right = Faces::Door;
  AddMoveOnClick(*this, NMWallExit::pictogramRect, Faces::WallPictogram, roomModel);
  AddMoveOnClick(*this, NMWallExit::colorPanelRect, Faces::ColorPanel, roomModel);
  Bind(NMWallExit::pictogramRect, FlagNode::Not(Flags::GetItemPictogramStencil), roomModel);
  Bind(NMWallExit::pictogramStencil, FlagNode::Not(Flags::GetItemPictogramStencil), roomModel);
  // The marks on the panel are the fluorescence lock's clue: nothing left to see once it is open.
  Bind(NMWallExit::colorPanelRect, FlagNode::Not(Flags::FluorescenceInputUnlocked), roomModel);
}

ENGINE_REGISTER_COMPONENT(FaceWallExit);

}  // namespace Paint
