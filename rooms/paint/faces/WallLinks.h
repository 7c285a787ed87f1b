// Tap regions that only lead to another face, on a wall, the door or a close-up: the one line each
// would otherwise repeat.
#pragma once

#include <string>

#include "karv/views/RoomClip.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"

namespace Paint {

// A tap on `path` moves the room view to `face`.
inline void AddMoveOnClick(Karv::RoomClip& clip, const std::string& path, Faces face, Karv::RoomModel& roomModel) {
  Karv::RoomModel* model = &roomModel;
  clip.AddOnClick(path, [model, face] { model->MoveFace(face); });
}

}  // namespace Paint
