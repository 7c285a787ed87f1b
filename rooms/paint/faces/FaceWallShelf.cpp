#include "rooms/paint/faces/FaceWallShelf.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/room/RoomModel.h"
#include "karv/utils/SoundManager.h"
#include "rooms/paint/content/Sounds.h"

using Karv::FlagNode;
using Paths = NMWallShelf;

namespace {
constexpr float NEAR_EXTENT = 20;
// The stained key lies flat at the bottom of the brush box: a wider margin makes it easy to hit.
constexpr float KEY_EXTENT = 50;
}  // namespace

void FaceWallShelf::Init(Karv::RoomModel& roomModel) {
  model = &roomModel;
  back = Faces::Closet;

  AddLock(bucket, InputViews::BucketInput, Flags::BucketInputUnlocked, {}, [this] { Open(bucket); });
  AddLock(palette, InputViews::PaletteInput, Flags::PaletteInputUnlocked, {Items::PaletteWashed},
          [this] { Open(palette); });
  AddLock(brush, InputViews::BrushInput, Flags::BrushInputUnlocked, {Items::BrushHint}, [this] { OpenBrushBox(); });
  // The inner box sits inside the open brush box, which stays open around it.
  AddLock(inner, InputViews::ColorWaterInput2, Flags::ColorWaterInput2Unlocked, {}, [this] { Reveal(inner); });
  AddLock(stencil, InputViews::StencilInput, Flags::StencilInputUnlocked, {Items::Stencil, Items::StencilHint},
          [this] { Open(stencil); });

  RegisterAsItem(Paths::redPaint, Items::RedPaint, Flags::GetItemRedPaint, roomModel, nullptr, "", NEAR_EXTENT);
  RegisterAsItem(Paths::temperaturePaint, Items::TemperaturePaint, Flags::GetItemTemperaturePaint, roomModel, nullptr, "",
                 NEAR_EXTENT);
  // The inner box can be tapped only once the key in front of it is gone.
  RegisterAsItem(Paths::drawerKeyStained, Items::DrawerKeyStained, Flags::GetItemDrawerKeyStained, roomModel, nullptr,
                 "", KEY_EXTENT, [this] { CloseInnerBox(); });
  RegisterAsItem(Paths::stencilHint, Items::StencilHint, Flags::GetItemStencilHint, roomModel, nullptr, "", NEAR_EXTENT);
  RegisterAsItem(Paths::crayons, Items::Crayons, Flags::GetItemCrayons, roomModel, nullptr, "", NEAR_EXTENT);

  Bind(Paths::bucketInputDisplay, FlagNode::Not(Flags::BucketInputUnlocked), roomModel);
  Bind(Paths::paletteInputDisplay, FlagNode::Not(Flags::PaletteInputUnlocked), roomModel);
  Bind(Paths::brushInputDisplay, FlagNode::Not(Flags::BrushInputUnlocked), roomModel);
  Bind(Paths::colorWaterInput2Display, FlagNode::Not(Flags::ColorWaterInput2Unlocked), roomModel);
  Bind(Paths::stencilInputDisplay, FlagNode::Not(Flags::StencilInputUnlocked), roomModel);
}

void FaceWallShelf::OnShow() { CloseShelf(); }

void FaceWallShelf::AddLock(const Box& box, InputViews lock, Flags unlocked, std::vector<Items> clues,
                            std::function<void()> open) {
  AddOnClick(box.closed, [this, lock, unlocked, open] {
    if (model->GetFlag(unlocked))
      open();
    else
      model->ShowInputView(lock);
  });
  model->SubscribeFlag(this, unlocked, [this, unlocked, clues = std::move(clues), open = std::move(open)] {
    // Notified whatever the value: only the opening of the lock is news.
    if (!model->GetFlag(unlocked)) return;
    // A clue that was never picked up (the stencil hint can be skipped) is not taken away: using it
    // would leave its count at -1 and lose the one picked up later.
    for (Items item : clues)
      if (model->IsItemPossessed(Karv::NameOf(item))) model->UseItem(item);
    PlayInputViewAccepted(open, *model, Sounds::Accept);
  });
}

void FaceWallShelf::Close(const Box& box) {
  if (Engine::SceneObject* closed = FindObject(box.closed)) closed->SetActive(true);
  if (Engine::SceneObject* opened = FindObject(box.opened)) opened->SetActive(false);
}

void FaceWallShelf::Reveal(const Box& box) {
  if (Engine::SceneObject* closed = FindObject(box.closed)) closed->SetActive(false);
  if (Engine::SceneObject* opened = FindObject(box.opened)) opened->SetActive(true);
  Karv::SoundManager::Play(Sounds::OpenBox);
}

void FaceWallShelf::Open(const Box& box) {
  CloseShelf();
  Reveal(box);
}

void FaceWallShelf::CloseShelf() {
  Close(bucket);
  Close(palette);
  Close(brush);
  CloseInnerBox();
  Close(stencil);
}

void FaceWallShelf::CloseInnerBox() {
  Close(inner);
  if (Engine::SceneObject* closed = FindObject(inner.closed)) closed->SetActive(model->GetFlag(Flags::GetItemDrawerKeyStained));
}

void FaceWallShelf::OpenBrushBox() {
  CloseShelf();
  CloseInnerBox();
  Reveal(brush);
}

ENGINE_REGISTER_COMPONENT(FaceWallShelf);
