#include "rooms/paint/faces/LockBox.h"

#include <utility>

#include "karv/services/BehaviourExtension.h"
#include "karv/state/FlagNode.h"
#include "karv/state/RoomModel.h"
#include "karv/services/SoundManager.h"
#include "rooms/paint/content/Sounds.h"

namespace Paint {

using Karv::BehaviourExtension;

void LockBox::Wire(Karv::RoomModel& roomModel, InputViews lock, Flags unlocked, std::vector<Items> clues,
                   std::function<void()> open) {
  model = &roomModel;
  unlockFlag = unlocked;
  if (!open) open = [this] { Open(); };
  face.AddOnClick(closed, [this, lock, unlocked, open] {
    if (model->GetFlag(unlocked)) open();
    else model->ShowInputView(lock);
  });
  roomModel.SubscribeFlag(&face, unlocked, [this, unlocked, clues = std::move(clues), open = std::move(open)] {
    // Notified whatever the value: only the opening of the lock is news.
    if (!model->GetFlag(unlocked)) return;
    // A clue that was never picked up (the stencil hint can be skipped) is not taken away: using it
    // would leave its count at -1 and lose the one picked up later.
    for (Items item : clues)
      if (model->IsItemPossessed(Karv::NameOf(item))) model->UseItem(item);
    face.PlayInputViewAccepted(open, *model, Sounds::Accept);
  });
  face.Bind(display, Karv::FlagNode::Not(unlocked), roomModel);
}

void LockBox::Close(bool tappable) const {
  BehaviourExtension::SetVisible(face, closed, tappable);
  BehaviourExtension::SetVisible(face, opened, false);
}

void LockBox::Open(const char* sound) const {
  ShowOpened(true);
  Karv::SoundManager::Play(sound);
}

void LockBox::Restore() const {
  if (model && model->GetFlag(unlockFlag)) ShowOpened(true);
  else Close();
}

void LockBox::ShowOpened(bool open) const {
  BehaviourExtension::SetVisible(face, closed, !open);
  BehaviourExtension::SetVisible(face, opened, open);
}

}  // namespace Paint
