// A display made of several objects ("Segment0", "Segment1", ...) that a bit mask switches: state k
// shows object i exactly when bit i of the k-th mask is set (a seven-segment digit, a row of lamps).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace Karv {

class VisibleCode : public Engine::Component {
 public:
  // The objects at target + "0" ... target + (count - 1) below this one, and the masks.
  void Init(const std::string& target, int count, std::vector<std::uint32_t> codes);
  int stateCount() const { return static_cast<int>(codes.size()); }
  // A state that has no mask is logged and changes nothing.
  void SetVisible(int state);

 private:
  std::vector<Engine::Handle<Engine::SceneObject>> sceneObjects;
  std::vector<std::uint32_t> codes;
};

}  // namespace Karv
