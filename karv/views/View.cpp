/*
 * Turns the container's injection into a call of Init, made only when both the model and the
 * configuration were found, so overrides receive references they need not check.
 */
#include "karv/views/View.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "karv/state/RoomConfiguration.h"
#include "karv/state/RoomModel.h"

namespace Karv {

void View::Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) {
  (void)roomModel;
  (void)roomConfiguration;
}

void View::Inject(Engine::Container& container) {
  auto* configuration = container.Resolve<RoomConfiguration>();
  // Without a configuration the model is not even looked up.
  auto* model = configuration ? container.Resolve<RoomModel>() : nullptr;
  if (!configuration || !model) {
    Engine::Log::Error(ClassName() + (Object() ? " on " + Object()->Path() : std::string()) +
                       " is not initialised: the scene's container has no room model");
    return;
  }
  Init(*model, *configuration);
}

}  // namespace Karv
