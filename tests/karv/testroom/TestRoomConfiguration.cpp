/*
 * Registers a fresh copy of the test room's default configuration, with both faces remembered, in
 * the container handed to it.
 */
#include "tests/karv/testroom/TestRoomConfiguration.h"

#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "tests/karv/testroom/TestRoom.h"

namespace TestRoom {

void TestRoomConfiguration::Configure(Engine::Container& builder) {
  builder.RegisterInstance(std::make_unique<Karv::RoomConfiguration>(Configuration()));
}

ENGINE_REGISTER_COMPONENT(TestRoomConfiguration);

}  // namespace TestRoom
