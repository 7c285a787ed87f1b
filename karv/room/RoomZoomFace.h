// A close-up reachable from several faces: back returns to whichever face was shown before it, and
// a tap on its background ("Base") may show a message.
#pragma once

#include <string>

#include "karv/room/RoomFace.h"

namespace Karv {

class RoomZoomFace : public RoomFace {
 public:
  static constexpr const char* BASE = "Base";

  // Shown when the background is tapped; "" for none.
  std::string messageKey;

  // A subclass that overrides Init calls this one first.
  void Init(RoomModel& roomModel) override;
  using RoomFace::Init;
  void DescribeFields(Engine::Fields& fields) override;
};

}  // namespace Karv
