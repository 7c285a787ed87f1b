#include "rooms/paint/items/ItemZoomTemperaturePaint.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/MessageKey.h"

namespace Paint {

using Karv::BehaviourExtension;

namespace {

// Shows the paint of the room's temperature over the white one, now and whenever it changes. The
// warm patch under the finger is there while the room is not warm already.
void FollowTemperature(Karv::RoomClip& clip, Karv::RoomModel& roomModel, bool withWarmPatch) {
  Karv::RoomClip* me = &clip;
  roomModel.SubscribeCustom(me, CustomFlags::AirConditionerTemperature, [me, withWarmPatch](int setting) {
    using T = AirConditionerTemperature;
    if (withWarmPatch)
      BehaviourExtension::SetVisible(*me, ItemZoomTemperaturePaint::WARM_PAINT,
                                     setting == T::LOW || setting == T::MIDDLE);
    BehaviourExtension::SetVisible(*me, ItemZoomTemperaturePaint::LIGHT_BLUE_PAINT, setting == T::MIDDLE);
    BehaviourExtension::SetVisible(*me, ItemZoomTemperaturePaint::ORANGE_PAINT, setting == T::HIGH);
  });
}

}  // namespace

void ItemZoomTemperaturePaint::Init(Karv::RoomModel& roomModel) {
  Karv::RoomModel* model = &roomModel;
  AddOnClick(WARM_PAINT, [model] { model->ShowMessage(MessageKey::zoom_item_temperature_paint_touch); });
  AddOnClick(ORANGE_PAINT, [model] { model->ShowMessage(MessageKey::zoom_item_temperature_paint_high); });
  AddOnClick(LABEL_RECT, [model] { model->ShowMessage(MessageKey::zoom_item_temperature_paint); });
  // The finger's patch follows the pointer every frame.
  highFPS = true;
  FollowTemperature(*this, roomModel, true);
}

void ItemIconTemperaturePaint::Init(Karv::RoomModel& roomModel) { FollowTemperature(*this, roomModel, false); }

ENGINE_REGISTER_COMPONENT(ItemZoomTemperaturePaint);
ENGINE_REGISTER_COMPONENT(ItemIconTemperaturePaint);

}  // namespace Paint
