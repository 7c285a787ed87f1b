/*
 * Sets up a one-face room in which a key opens the hall's door. Configure lists the flags, items
 * and face for the container, and FaceHall::Init ties the hall's objects to those names on the
 * shared room model. The objects at the end hand the room's identity and content tables to their
 * registrations during static initialisation, so nothing here calls them directly.
 */
#include "rooms/scratch/ScratchRoom.h"

#include <memory>

#include "engine/container/Container.h"
#include "engine/core/ComponentRegistry.h"
#include "karv/check/ContentCheck.h"
#include "karv/settings/RoomIdentity.h"
#include "karv/state/RoomModel.h"
#include "rooms/scratch/content/MessageKey.h"
#include "rooms/scratch/content/ObjectPaths.h"

namespace Scratch {

void Configuration::Configure(Engine::Container& builder) {
  std::vector<Karv::ItemData> items{Karv::ItemData(Items::Key, 0, MessageKey::zoom_item_key)};
  std::vector<std::string> flags{Karv::NameOf(Flags::First), Karv::NameOf(Flags::GetItemKey),
                                 Karv::NameOf(Flags::DoorOpened)};
  // Both vectors are moved into the configuration and must not be read after this call.
  builder.RegisterInstance(
      std::make_unique<Karv::RoomConfiguration>(std::move(flags), std::move(items), Faces::Hall, 1));
}

void FaceHall::Init(Karv::RoomModel& roomModel) {
  Karv::RoomModel* model = &roomModel;
  RegisterAsItem(NMHall::key, Items::Key, Flags::GetItemKey, roomModel);
  Bind(NMHall::doorOpened, Flags::DoorOpened, roomModel);
  // The handler keeps the model's pointer, so the model must outlive it. Without the key selected
  // it returns early, leaving the flag and the item untouched.
  AddOnClick(NMHall::door, [model] {
    if (!model->IsItemSelected(Items::Key)) return model->ShowMessage(MessageKey::door_locked);
    model->UseItem(Items::Key);
    model->SetFlag(Flags::DoorOpened);
    model->ShowMessage(MessageKey::door_opened);
  });
}

ENGINE_REGISTER_COMPONENT(Configuration);
ENGINE_REGISTER_COMPONENT(FaceHall);

namespace {

Karv::RoomIdentity Identity() {
  return {.windowTitle = "Scratch Escape", .titleName = "SCRATCH ROOM", .applicationIdentifier = "com.example.scratch"};
}

Karv::ContentCheckRoom Content() {
  Karv::ContentCheckRoom room;
  room.messageKeys = Karv::ContentCheckRoom::Keys(MessageKey::ALL);
  room.objectPathTables = KARV_ALL_OBJECT_PATHS;
  room.faces = {Karv::NameOf(Faces::Hall)};
  return room;
}

const Karv::RoomIdentityRegistration identity(Identity);
const Karv::ContentCheckRegistration contentCheck(Content);

}  // namespace

}  // namespace Scratch
