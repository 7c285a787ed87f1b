/*
 * Describes the test room to the content check. Content builds a new description on each call, so
 * a caller may change its copy freely, and the registration object at the end hands over the
 * function itself during static initialization.
 */
#include "tests/karv/check/room/TestRoomContent.h"

#include "tests/karv/testroom/TestRoom.h"
#include "tests/karv/testroom/TestRoomItems.h"
#include "tests/karv/testroom/TestRoomViews.h"

namespace TestRoom {

namespace {
// The test room's object-path tables, in the shape tools/objectpaths writes.
struct NMFront {
  static constexpr const char* ALL[] = {"Wall", "Box", "Box/Lid", "BoxOpened", "BoxOpened/Key", "Door", "Door/Knob",
                                        "DoorOpened"};
};
struct NMBack {
  static constexpr const char* ALL[] = {"Wall", "Coin", "Shelf", "Shelf/Lamp"};
};
struct NMBoxZoom {
  static constexpr const char* ALL[] = {"Base"};
};
struct NMLamp {
  static constexpr const char* ALL[] = {"Base"};
};
}  // namespace

Karv::ContentCheckRoom Content() {
  Karv::ContentCheckRoom room;
  room.assetFolder = JoinedAssetFolder();
  room.messages = Karv::TextAsset::FromText(ITEM_MESSAGES_NAME, ItemMessages());
  room.objectPathTables = {KARV_OBJECT_PATHS(NMFront), KARV_OBJECT_PATHS(NMBack), KARV_OBJECT_PATHS(NMBoxZoom),
                           KARV_OBJECT_PATHS(NMLamp)};
  // Keys used from code only. A key written in the scene, such as "box.locked", is found through
  // the scene.
  room.messageKeys = {"get.item.key", "get.item.coin", "get.item.lamp", "zoom.item.key", "zoom.item.coin_shiny",
                      "zoom.item.lamp"};
  room.faces = Karv::NamesOf<Faces>();
  room.faces.push_back(BOX_ZOOM);
  room.inputViews = Karv::NamesOf<InputViews>();
  return room;
}

namespace {
// Nothing refers to this object by name: its constructor does the registering.
const Karv::ContentCheckRegistration registration(Content);
}

}  // namespace TestRoom
