/*
 * Sets up the trap room's state, its one face and the descriptions by which the framework knows
 * the room. The scope registers a configuration made from the named enums, and FaceHall turns taps
 * into item uses, flags and messages on the room model. The key is the shared resource: cabinet
 * and door each demand it selected and then use it, which makes the order of the player's taps
 * matter. Separately from a running scene, two registration objects hand over the room's identity
 * and the tables for the content check.
 */
#include "tests/karv/traproom/TrapRoom.h"

#include <memory>

#include "engine/container/Container.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "karv/check/ContentCheck.h"
#include "karv/room/RoomView.h"
#include "karv/settings/RoomIdentity.h"
#include "karv/state/RoomModel.h"
#include "tests/karv/traproom/content/MessageKey.h"
#include "tests/karv/traproom/content/ObjectPaths.h"

namespace TrapRoom {

void Configuration::Configure(Engine::Container& builder) {
  // The flag names come straight from the enum, so a flag added there reaches the configuration by
  // itself; items are listed by hand and need a new entry here.
  std::vector<Karv::ItemData> items{Karv::ItemData(Items::Key, 0), Karv::ItemData(Items::Coin, 1)};
  builder.RegisterInstance(std::make_unique<Karv::RoomConfiguration>(
      Karv::NamesOf<Flags>(), std::move(items), Faces::Hall, 2, std::vector<Karv::ItemCombinationData>{},
      std::vector<Faces>{Faces::Hall}));
}

void FaceHall::Init(Karv::RoomModel& roomModel) {
  Karv::RoomModel* model = &roomModel;
  // Play begins once the tutorial is out of the way: from then on Continue resumes.
  roomModel.tutorialVisible.Subscribe(
      this,
      [model](const bool& visible, const bool&) {
        // Only the change to hidden matters; a visible tutorial leaves First as it is.
        if (!visible) model->SetFlag(Flags::First);
      },
      true);
  RegisterAsItem(NMHall::key, Items::Key, Flags::GetItemKey, roomModel);
  // The second fault, on purpose: a message key the room's texts lack.
  AddOnClick(NMHall::mat, [model] { model->ShowMessage(UNKNOWN_MESSAGE_KEY); });
  // The third: the slot takes a coin whenever one was found, held or not.
  AddOnClick(NMHall::slot, [model] {
    if (model->GetFlag(Flags::GetItemCoin)) model->UseItem(Items::Coin);
  });
  Bind(NMHall::cabinet, Karv::FlagNode::Not(Flags::CabinetOpened), roomModel);
  Bind(NMHall::cabinetOpened, Flags::CabinetOpened, roomModel);
  RegisterAsItem(NMHall::coin, Items::Coin, Flags::GetItemCoin, roomModel);
  AddOnClick(NMHall::cabinet, [model] {
    // Holding the key isn't enough: it must be selected. Otherwise the tap ends here with a
    // message, and neither the key nor the flag changes.
    if (!model->IsItemSelected(Items::Key)) return model->ShowMessage(MessageKey::cabinet_locked);
    model->UseItem(Items::Key);  // the fault: the door still needs the key
    model->SetFlag(Flags::CabinetOpened);
    model->ShowMessage(MessageKey::cabinet_opened);
  });
  AddOnClick(NMHall::door, [this, model] {
    if (!model->IsItemSelected(Items::Key)) return model->ShowMessage(MessageKey::door_locked);
    model->UseItem(Items::Key);
    // The flag and the message are set before the view is looked up, so the model records the open
    // door even when the face has no RoomView above it to run the escape.
    model->SetFlag(Flags::DoorOpened);
    model->ShowMessage(MessageKey::door_opened);
    Engine::SceneObject* parent = Object()->Parent();
    if (auto* view = parent ? parent->GetComponent<Karv::RoomView>() : nullptr) view->Escape(*model);
  });
}

ENGINE_REGISTER_COMPONENT_AS(Configuration, "TrapRoomConfiguration");
ENGINE_REGISTER_COMPONENT_AS(FaceHall, "TrapRoomFaceHall");

namespace {

Karv::RoomIdentity Identity() {
  return {.windowTitle = "Trap Escape", .titleName = "TRAP ROOM", .applicationIdentifier = "com.example.traproom"};
}

Karv::ContentCheckRoom Content() {
  Karv::ContentCheckRoom room;
  room.messageKeys = Karv::ContentCheckRoom::Keys(MessageKey::ALL);
  room.objectPathTables = KARV_ALL_OBJECT_PATHS;
  room.faces = Karv::NamesOf<Faces>();
  return room;
}

// No code refers to these two constants by name. They work through their constructors, which
// receive the functions instead of finished values, so removing them as unused would drop both
// registrations.
const Karv::RoomIdentityRegistration identity(Identity);
const Karv::ContentCheckRegistration contentCheck(Content);

}  // namespace

}  // namespace TrapRoom
