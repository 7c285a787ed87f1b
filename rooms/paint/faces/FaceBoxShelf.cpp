#include "rooms/paint/faces/FaceBoxShelf.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"

namespace Paint {

namespace {
// The battery lies flat at the bottom of its box: a wider margin makes it easy to hit.
constexpr float BATTERY_EXTENT = 50;
constexpr float SWITCH_EXTENT = 20;
}  // namespace

void FaceBoxShelf::Init(Karv::RoomModel& roomModel) {
  back = Faces::Shelf;

  history.Wire(roomModel, InputViews::HistoryInput, Flags::HistoryInputUnlocked, {}, [this] { Open(history); });
  // The pen served as the clue of its lock: it goes as the lock opens, before the jingle.
  tabletPen.Wire(roomModel, InputViews::TabletPenInput, Flags::TabletPenInputUnlocked, {Items::TabletPen},
                 [this] { Open(tabletPen); });

  RegisterAsItem(Paths::battery, Items::Battery, Flags::GetItemBatteryBoxShelf, roomModel, nullptr, "", BATTERY_EXTENT);
  RegisterAsItem(Paths::lightSwitch, Items::LightSwitch, Flags::GetItemLightSwitch, roomModel, nullptr, "",
                 SWITCH_EXTENT);
}

void FaceBoxShelf::OnShow() { CloseShelf(); }

void FaceBoxShelf::Open(const LockBox& box) {
  CloseShelf();
  box.Open();
}

void FaceBoxShelf::CloseShelf() {
  history.Close();
  tabletPen.Close();
}

ENGINE_REGISTER_COMPONENT(FaceBoxShelf);

}  // namespace Paint
