// Tap regions of the walls that only lead to another face: the one line every wall repeats.
#pragma once

#include <string>

#include "karv/room/RoomClip.h"
#include "karv/room/RoomModel.h"
#include "rooms/paint/content/Enums.h"

// A tap on `path` moves the room view to `face`.
inline void AddMoveOnClick(Karv::RoomClip& clip, const std::string& path, Faces face, Karv::RoomModel& roomModel) {
  Karv::RoomModel* model = &roomModel;
  clip.AddOnClick(path, [model, face] { model->MoveFace(face); });
}
