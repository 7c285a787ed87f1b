/*
 * Registers the room model with its configuration as the dependency, and makes the scope available
 * as a component.
 */
#include "karv/utils/ContainerConfiguration.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/room/RoomConfiguration.h"
#include "karv/room/RoomModel.h"

namespace Karv {

void ContainerConfiguration::Configure(Engine::Container& builder) { builder.Register<RoomModel, RoomConfiguration>(); }

ENGINE_REGISTER_COMPONENT(ContainerConfiguration);

}  // namespace Karv
