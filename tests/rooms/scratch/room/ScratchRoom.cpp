#include "rooms/scratch/ScratchRoom.h"

#include <iterator>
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
  builder.RegisterInstance(std::make_unique<Karv::RoomConfiguration>(Karv::NamesOf(Flags::First, Flags::DoorOpened),
                                                                     std::move(items), Faces::Hall, 1));
}

void FaceHall::Init(Karv::RoomModel& roomModel) {
  Karv::RoomModel* model = &roomModel;
  RegisterAsItem(NMHall::key, Items::Key, Flags::GetItemKey, roomModel);
  Bind(NMHall::doorOpened, Flags::DoorOpened, roomModel);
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
  Karv::RoomIdentity identity;
  identity.windowTitle = "Scratch Escape";
  identity.titleName = "SCRATCH ROOM";
  identity.applicationIdentifier = "com.example.scratch";
  return identity;
}

Karv::ContentCheckRoom Content() {
  Karv::ContentCheckRoom room;
  room.messageKeys.assign(std::begin(MessageKey::ALL), std::end(MessageKey::ALL));
#define SCRATCH_TABLE(Table) KARV_OBJECT_PATHS(Table),
  room.objectPathTables = {OBJECT_PATH_TABLES(SCRATCH_TABLE)};
#undef SCRATCH_TABLE
  room.faces = Karv::NamesOf(Faces::Hall, Faces::Hall);
  return room;
}

const Karv::RoomIdentityRegistration identity(Identity);
const Karv::ContentCheckRegistration contentCheck(Content);

}  // namespace

}  // namespace Scratch
