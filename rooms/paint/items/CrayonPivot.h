// One crayon lying in its slot of the crayon box, turned a face at a time about its length. Its
// state is the face on top; "Crayon" + state shows that face over the crayon's first one (state 0
// shows the first face alone). The turns live as long as the scene: every run starts at face 0.
#pragma once

#include <functional>

#include "karv/views/RoomClip.h"

namespace Paint {

class CrayonPivot : public Karv::RoomClip {
 public:
  static constexpr const char* CRAYON_PREFIX = "Crayon";
  static constexpr const char* CRAYON_RECT = "CrayonRect";

  using StateChanged = std::function<void(int)>;

  using RoomClip::Init;
  // A tap on "CrayonRect" turns the crayon; `onStateChange` hears each new face.
  void Init(int stateCount, Karv::RoomModel& roomModel, StateChanged onStateChange);
  // The next face up (after the last, the first again), with a sound and a message.
  void Next();
  void Reset();
  void UpdateVisible();

  int State() const { return state; }
  int StateCount() const { return stateCount; }

 private:
  int stateCount = 1;
  int state = 0;
  StateChanged onStateChange;
  Karv::RoomModel* roomModel = nullptr;
};

}  // namespace Paint
