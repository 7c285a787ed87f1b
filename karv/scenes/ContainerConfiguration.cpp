/*
 * Registers how the room model is made: when the factory runs, it resolves the configuration,
 * builds the model from it and connects the escape.
 */
#include "karv/scenes/ContainerConfiguration.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/state/RoomConfiguration.h"
#include "karv/scenes/MainController.h"
#include "karv/state/RoomModel.h"

namespace Karv {

void ContainerConfiguration::Configure(Engine::Container& builder) { RegisterRoomModel(builder); }

void ContainerConfiguration::RegisterRoomModel(Engine::Container& builder) {
  builder.RegisterFactory<RoomModel>([](Engine::Container& c) -> std::unique_ptr<RoomModel> {
    RoomConfiguration* configuration = c.Resolve<RoomConfiguration>();
    // Without a configuration the factory yields null instead of a half-built model.
    if (!configuration) return nullptr;
    auto model = std::make_unique<RoomModel>(*configuration);
    MainController::FollowEscape(*model);
    return model;
  });
}

ENGINE_REGISTER_COMPONENT(ContainerConfiguration);

}  // namespace Karv
