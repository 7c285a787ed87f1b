/*
 * Registers just the test room's configuration with the container, which takes ownership through
 * the unique_ptr; no model is registered here.
 */
#include "tests/karv/testroom/TestRoomScope.h"

#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "tests/karv/testroom/TestRoom.h"

namespace TestRoom {

void TestRoomScope::Configure(Engine::Container& builder) {
  builder.RegisterInstance(std::make_unique<Karv::RoomConfiguration>(Configuration()));
}

ENGINE_REGISTER_COMPONENT(TestRoomScope);

}  // namespace TestRoom
