/*
 * Holds the number of a crayon's upper face and shows the picture that goes with it. A tap runs
 * Next, which redraws before it tells the listener.
 */
#include "rooms/paint/items/CrayonPivot.h"

#include <string>
#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/services/SoundManager.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/content/Sounds.h"

namespace Paint {

void CrayonPivot::Init(int count, Karv::RoomModel& model, StateChanged onChange) {
  // Next divides by this count, so zero or less becomes 1, which keeps the crayon at face 0.
  stateCount = count > 0 ? count : 1;
  roomModel = &model;
  onStateChange = std::move(onChange);
  state = 0;
  UpdateVisible();
  AddOnClick(CRAYON_RECT, [this] { Next(); });
}

void CrayonPivot::UpdateVisible() {
  for (int i = 1; i < stateCount; ++i)
    Karv::BehaviourExtension::SetVisible(*this, CRAYON_PREFIX + std::to_string(i), state == i);
}

void CrayonPivot::Next() {
  state = (state + 1) % stateCount;
  UpdateVisible();
  if (onStateChange) onStateChange(state);
  Karv::SoundManager::Play(Sounds::PutLight);
  if (roomModel) roomModel->ShowMessage(MessageKey::zoom_item_crayon_box_rotate);
}

// Silent, unlike Next: the listener is not called, so whatever follows the state must be set back
// separately.
void CrayonPivot::Reset() {
  state = 0;
  UpdateVisible();
}

ENGINE_REGISTER_COMPONENT(CrayonPivot);

}  // namespace Paint
