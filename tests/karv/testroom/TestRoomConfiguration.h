// The test room's own scope of a room scene's container, as a room's content scope would be: it
// registers the room's configuration, for the framework's ContainerConfiguration to build the
// model from. Scene files name it <TestRoomConfiguration/>.
#pragma once

#include "engine/container/LifetimeScope.h"

namespace TestRoom {

class TestRoomConfiguration : public Engine::LifetimeScope {
 public:
  void Configure(Engine::Container& builder) override;
};

}  // namespace TestRoom
