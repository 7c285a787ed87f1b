// A face of the room: a full-screen picture of a wall, corner or close-up, with the faces its four
// navigation buttons lead to. A face sets them in its Init; a direction left empty has no button.
#pragma once

#include <string>

#include "karv/base/KarvName.h"
#include "karv/views/RoomClip.h"

namespace Karv {

// Where a navigation button leads: a face of the room, RoomView's PreviousFace (back only), or
// nowhere.
class FaceTarget {
 public:
  FaceTarget() = default;
  FaceTarget(std::string face) : name(std::move(face)) {}
  FaceTarget(const char* face) : name(face) {}
  template <NamedEnum E>
  FaceTarget(E face) : name(NameOf(face)) {}

  bool HasValue() const { return !name.empty(); }
  const std::string& Text() const { return name; }

 private:
  std::string name;
};

class RoomFace : public RoomClip {
 public:
  FaceTarget left, right, back, up;
};

}  // namespace Karv
