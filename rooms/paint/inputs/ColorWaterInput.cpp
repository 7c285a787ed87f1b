#include "rooms/paint/inputs/ColorWaterInput.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "karv/inputs/NumberUpDownChecker.h"
#include "karv/state/RoomModel.h"

namespace Paint {

void ColorWaterInput::Init(Karv::RoomModel& roomModel) {
  InputViewContent::Init(roomModel);
  auto* checker = Object() ? Object()->GetComponent<Karv::NumberUpDownChecker>() : nullptr;
  if (!checker) {
    Engine::Log::Error("NumberUpDownChecker is not attached to any gameobjects");
    return;
  }
  // Asked at every turn of a wheel: washing the palette (or the key) later lets the very next turn open it.
  Karv::RoomModel* model = &roomModel;
  checker->Init(key, WHEEL_STATES, unlockFlag, roomModel, [model, flag = condition] { return model->GetFlag(flag); });
}

ENGINE_REGISTER_COMPONENT(ColorWaterInput1);
ENGINE_REGISTER_COMPONENT(ColorWaterInput2);

}  // namespace Paint
