/*
 * Moves the lit lamp round a ring of modes, one step per button press. The first Init, each press
 * and each showing all go through UpdateMode, which derives `mode` and the lamp pictures from
 * `lampIndex`; that index is the one value to change.
 */
#include "rooms/paint/items/ItemZoomTabletPen.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/services/SoundManager.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/content/Sounds.h"

namespace Paint {

using Karv::BehaviourExtension;

void ItemZoomTabletPen::Init(Karv::RoomModel& model) {
  ItemZoom::Init(model);
  roomModel = &model;
  AddOnClick(NMTabletPen::buttonRect, [this] {
    BehaviourExtension::SetVisible(*this, NMTabletPen::buttonPushed, true);
    Engine::Tweens::DelayedCall(PUSHED_SECONDS, [this] {
      BehaviourExtension::SetVisible(*this, NMTabletPen::buttonPushed, false);
    })->SetTarget(this);
    Karv::SoundManager::Play(Sounds::Switch);
    // Wraps after the last mode: with four of them, lamp 3 goes to (3 + 1) % 4 = 0.
    lampIndex = (lampIndex + 1) % static_cast<int>(modes.size());
    UpdateMode();
    roomModel->ShowMessage(MessageKey::zoom_item_tablet_pen_button);
  });
  UpdateMode();
}

void ItemZoomTabletPen::OnShow() {
  ItemZoom::OnShow();
  UpdateMode();
  // The close-up opens with its button up, whatever the last press left showing.
  BehaviourExtension::SetVisible(*this, NMTabletPen::buttonPushed, false);
}

void ItemZoomTabletPen::UpdateMode() {
  for (int i = 0; i < static_cast<int>(modes.size()); ++i)
    BehaviourExtension::SetVisible(*this, std::string(NMTabletPen::base) + "/" + LAMP_PREFIX + std::to_string(i),
                                   i == lampIndex);
  // The index is not checked here, so `lampIndex` must stay from 0 to modes.size() - 1.
  mode = modes[static_cast<std::size_t>(lampIndex)];
}

ENGINE_REGISTER_COMPONENT(ItemZoomTabletPen);

}  // namespace Paint
