#include "karv/inputs/NumberUpDownChecker.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/inputs/StateInputButton.h"

namespace Karv {

void NumberUpDownChecker::Init(std::vector<int> newKey, int stateCount, const std::string& newFlagName,
                               RoomModel& model, Condition newCondition) {
  InputChecker::Init(std::move(newKey), newFlagName, model, std::move(newCondition), true);
  for (int i = 0; i < KeyCount(); ++i)
    if (auto* wheel = Find<NumberUpDownUnit>("Unit" + std::to_string(i)))
      wheel->Init(*GetStateObservable(i), stateCount, "Click");
}

ENGINE_REGISTER_COMPONENT(NumberUpDownChecker);

}  // namespace Karv
