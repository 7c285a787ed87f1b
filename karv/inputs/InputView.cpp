/*
 * Sets up the pick window, then gives it the model's inputViewed as the name of the unit to show.
 */
#include "karv/inputs/InputView.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/state/RoomModel.h"

namespace Karv {

void InputView::Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) {
  PickView::Init(roomModel, roomConfiguration);
  SetUnitNameObservable(roomModel.inputViewed);
}

ENGINE_REGISTER_COMPONENT(InputView);

}  // namespace Karv
