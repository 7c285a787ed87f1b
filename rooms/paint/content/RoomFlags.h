// Conditions of the room that more than one face asks and that no single flag answers.
#pragma once

namespace Karv {
class RoomModel;
}

namespace Paint {

struct RoomFlags {
  // Both screwed parts are off (the spray can on the desk, the pictogram sign on the exit wall):
  // whichever face unscrewed the second one uses the screwdriver up.
  static bool ToUseScrewdriver(const Karv::RoomModel& roomModel);
};

}  // namespace Paint
