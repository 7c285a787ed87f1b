// What the test room's game shows of itself: the framework's tests see it on the title screen.
#include "karv/settings/RoomIdentity.h"

namespace TestRoom {

namespace {

Karv::RoomIdentity Identity() {
  Karv::RoomIdentity identity;
  identity.windowTitle = "Test Room Escape";
  identity.titleName = "TEST ROOM";
  identity.applicationIdentifier = "com.karv.testroom";
  return identity;
}

const Karv::RoomIdentityRegistration registration(Identity);

}  // namespace

}  // namespace TestRoom
