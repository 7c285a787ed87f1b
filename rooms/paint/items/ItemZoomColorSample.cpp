/*
 * Switches a close-up between a closed deck and a fan of cards by one flag, isSortView. A tap on
 * the deck sets the flag, and UpdateVisible applies it, both then and at each OnShow.
 */
#include "rooms/paint/items/ItemZoomColorSample.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/items/ColorSampleSortView.h"

namespace Paint {

using Karv::BehaviourExtension;

void ItemZoomColorSample::Init(Karv::RoomModel& roomModel) {
  // The fan is set up here rather than when it opens, so closing and reopening the close-up keeps
  // the order the player has made.
  if (auto* sortView = Find<ColorSampleSortView>(NMColorSample::colorSampleSortView)) sortView->Init();
  // The cards turn under the finger.
  highFPS = true;
  Karv::RoomModel* model = &roomModel;
  AddOnClick(NMColorSample::base, [this, model] {
    model->ShowMessage(MessageKey::zoom_item_color_sample);
    // Nothing here sets it back to false, so later showings go straight to the fan.
    isSortView = true;
    UpdateVisible();
  });
}

void ItemZoomColorSample::OnShow() {
  BehaviourExtension::SetText(*this, NMColorSample::hintText, MessageKey::zoom_item_color_sample_hint);
  UpdateVisible();
}

void ItemZoomColorSample::UpdateVisible() {
  BehaviourExtension::SetVisible(*this, NMColorSample::base, !isSortView);
  BehaviourExtension::SetVisible(*this, NMColorSample::colorSampleSortView, isSortView);
  BehaviourExtension::SetVisible(*this, NMColorSample::hintText, isSortView);
}

ENGINE_REGISTER_COMPONENT(ItemZoomColorSample);

}  // namespace Paint
