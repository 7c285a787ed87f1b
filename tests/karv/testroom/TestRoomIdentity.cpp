// What the test room's game shows of itself: the framework's tests see it on the title screen.
#include "karv/settings/RoomIdentity.h"

namespace TestRoom {

namespace {

Karv::RoomIdentity Identity() {
  return {.windowTitle = "Test Room Escape", .titleName = "TEST ROOM", .applicationIdentifier = "com.karv.testroom"};
}

const Karv::RoomIdentityRegistration registration(Identity);

}  // namespace

}  // namespace TestRoom
