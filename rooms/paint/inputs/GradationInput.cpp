/*
 * Passes listed paths to the shared state lock, because IndexedPaths cannot build names nested in
 * bars; KEY follows the order of BUTTONS.
 */
#include "rooms/paint/inputs/GradationInput.h"

#include "engine/core/ComponentRegistry.h"
#include "rooms/paint/inputs/StateLock.h"

namespace Paint {

void GradationInput::Init(Karv::RoomModel& roomModel) {
  InputViewContent::Init(roomModel);
  SetUpStateLock(*this, roomModel, {KEY, Flags::GradationInputUnlocked, std::nullopt, BUTTONS});
}

ENGINE_REGISTER_COMPONENT(GradationInput);

}  // namespace Paint
