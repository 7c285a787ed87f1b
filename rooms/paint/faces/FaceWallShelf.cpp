#include "rooms/paint/faces/FaceWallShelf.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"

namespace Paint {

namespace {
constexpr float NEAR_EXTENT = 20;
// The stained key lies flat at the bottom of the brush box: a wider margin makes it easy to hit.
constexpr float KEY_EXTENT = 50;
}  // namespace

void FaceWallShelf::Init(Karv::RoomModel& roomModel) {
  model = &roomModel;
  back = Faces::Closet;

  bucket.Wire(roomModel, InputViews::BucketInput, Flags::BucketInputUnlocked);
  palette.Wire(roomModel, InputViews::PaletteInput, Flags::PaletteInputUnlocked, {Items::PaletteWashed});
  brush.Wire(roomModel, InputViews::BrushInput, Flags::BrushInputUnlocked, {Items::BrushHint},
             [this] { OpenBrushBox(); });
  // The inner box sits inside the open brush box, which stays open around it.
  inner.Wire(roomModel, InputViews::ColorWaterInput2, Flags::ColorWaterInput2Unlocked);
  stencil.Wire(roomModel, InputViews::StencilInput, Flags::StencilInputUnlocked, {Items::Stencil, Items::StencilHint});

  RegisterAsItem(Paths::redPaint, Items::RedPaint, Flags::GetItemRedPaint, roomModel, nullptr, "", NEAR_EXTENT);
  RegisterAsItem(Paths::temperaturePaint, Items::TemperaturePaint, Flags::GetItemTemperaturePaint, roomModel, nullptr,
                 "", NEAR_EXTENT);
  // The inner box can be tapped only once the key in front of it is gone.
  RegisterAsItem(Paths::drawerKeyStained, Items::DrawerKeyStained, Flags::GetItemDrawerKeyStained, roomModel, nullptr,
                 "", KEY_EXTENT, [this] { CloseInnerBox(); });
  RegisterAsItem(Paths::stencilHint, Items::StencilHint, Flags::GetItemStencilHint, roomModel, nullptr, "",
                 NEAR_EXTENT);
  RegisterAsItem(Paths::crayons, Items::Crayons, Flags::GetItemCrayons, roomModel, nullptr, "", NEAR_EXTENT);
}

void FaceWallShelf::OnShow() {
  // Every box whose lock is open stands open, as it was left, so that the shelf looks the same after
  // Continue as before it; the boxes sit side by side and do not hide each other.
  bucket.Restore();
  palette.Restore();
  brush.Restore();
  RestoreInnerBox();
  stencil.Restore();
}

void FaceWallShelf::RestoreInnerBox() {
  if (model->GetFlag(Flags::ColorWaterInput2Unlocked)) inner.Restore();
  else CloseInnerBox();
}

void FaceWallShelf::CloseInnerBox() { inner.Close(model->GetFlag(Flags::GetItemDrawerKeyStained)); }

void FaceWallShelf::OpenBrushBox() {
  RestoreInnerBox();
  brush.Open();
}

ENGINE_REGISTER_COMPONENT(FaceWallShelf);

}  // namespace Paint
