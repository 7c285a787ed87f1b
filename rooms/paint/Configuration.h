// The room scene's container scope: turns the room's tables into the RoomConfiguration that the room
// model and every view of the scene are built from. Scene files name it <Configuration/>.
#pragma once

#include "engine/container/LifetimeScope.h"
#include "engine/core/Math.h"
#include "karv/state/RoomConfiguration.h"

namespace Paint {

// The room's tables as one record: item table, combination rules, flags, custom states.
Karv::RoomConfiguration MakeRoomConfiguration();

class Configuration : public Engine::LifetimeScope {
 public:
  void DescribeFields(Engine::Fields& fields) override;
  void Configure(Engine::Container& builder) override;

  // The room's accent colour, handed to the framework's palette before any view is built.
  Engine::Color accsentColor{0.878f, 0.439f, 0.227f, 1};  // #e0703a
};

}  // namespace Paint
