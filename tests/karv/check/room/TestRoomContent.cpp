#include "tests/karv/check/room/TestRoomContent.h"

#include "tests/karv/testroom/TestRoom.h"
#include "tests/karv/testroom/TestRoomItems.h"
#include "tests/karv/testroom/TestRoomViews.h"

namespace TestRoom {

Karv::ContentCheckRoom Content() {
  Karv::ContentCheckRoom room;
  room.assetFolder = JoinedAssetFolder();
  room.messages = Karv::TextAsset::FromText(ITEM_MESSAGES_NAME, ItemMessages());
  room.objectPathTables = {
      {"NMFront", "Front", {"Wall", "Box", "Box/Lid", "BoxOpened", "BoxOpened/Key", "Door", "Door/Knob", "DoorOpened"}},
      {"NMBack", "Back", {"Wall", "Coin", "Shelf", "Shelf/Lamp"}},
      {"NMBoxZoom", BOX_ZOOM, {"Base"}},
      {"NMLamp", "Lamp", {"Base"}},
  };
  room.messageKeys = {"get.item.key", "get.item.coin", "get.item.lamp", "zoom.item.key", "zoom.item.coin_shiny",
                      "zoom.item.lamp"};
  room.faces = Karv::NamesOf(Faces::Front, Faces::Back);
  room.faces.push_back(BOX_ZOOM);
  room.inputViews = Karv::NamesOf(InputViews::DoorLock, InputViews::DoorLock);
  return room;
}

namespace {
const Karv::ContentCheckRegistration registration(Content);
}

}  // namespace TestRoom
