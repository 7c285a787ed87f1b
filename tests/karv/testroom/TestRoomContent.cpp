#include "tests/karv/testroom/TestRoomContent.h"

#include <iterator>

#include "tests/karv/testroom/TestRoom.h"
#include "tests/karv/testroom/TestRoomViews.h"
#include "tests/karv/testroom/content/MessageKey.h"
#include "tests/karv/testroom/content/ObjectPaths.h"

namespace TestRoom {

Karv::ContentCheckRoom Content() {
  Karv::ContentCheckRoom room;
  room.messageKeys.assign(std::begin(MessageKey::ALL), std::end(MessageKey::ALL));
#define TEST_ROOM_TABLE(Table) KARV_OBJECT_PATHS(Table),
  room.objectPathTables = {OBJECT_PATH_TABLES(TEST_ROOM_TABLE)};
#undef TEST_ROOM_TABLE
  room.faces = Karv::NamesOf(Faces::Front, Faces::Back);
  room.faces.push_back(BOX_ZOOM);
  room.inputViews = Karv::NamesOf(InputViews::DoorLock, InputViews::DoorLock);
  return room;
}

namespace {
const Karv::ContentCheckRegistration registration(Content);
}

}  // namespace TestRoom
