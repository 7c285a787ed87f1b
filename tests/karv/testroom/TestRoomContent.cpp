/*
 * Describes the test room to the content check and registers that description during static
 * initialisation, before any test runs.
 */
#include "tests/karv/testroom/TestRoomContent.h"

#include "tests/karv/testroom/TestRoom.h"
#include "tests/karv/testroom/TestRoomViews.h"
#include "tests/karv/testroom/content/MessageKey.h"
#include "tests/karv/testroom/content/ObjectPaths.h"

namespace TestRoom {

Karv::ContentCheckRoom Content() {
  Karv::ContentCheckRoom room;
  room.messageKeys = Karv::ContentCheckRoom::Keys(MessageKey::ALL);
  room.objectPathTables = KARV_ALL_OBJECT_PATHS;
  room.faces = Karv::NamesOf<Faces>();
  // The box's close-up is not one of the Faces, so it is added by hand.
  room.faces.push_back(BOX_ZOOM);
  room.inputViews = Karv::NamesOf<InputViews>();
  return room;
}

namespace {
const Karv::ContentCheckRegistration registration(Content);
}

}  // namespace TestRoom
