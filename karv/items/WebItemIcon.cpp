/*
 * Keeps the zoom button and the selection marker of one icon in step: both are hidden when the
 * icon is arranged, fade in on Select and fade out on ClearSelect. The two tap handlers only
 * address the room model and start no fade themselves.
 */
#include "karv/items/WebItemIcon.h"

#include "engine/core/Actions.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "karv/state/RoomModel.h"
#include "karv/effects/UIEffect.h"

namespace Karv {

namespace {
UIEffect* EffectOf(Engine::SceneObject* object) { return object ? object->GetComponent<UIEffect>() : nullptr; }
}  // namespace

void WebItemIcon::Arrange(const std::string& name, const std::string& sprite, int count, RoomModel& model,
                          const Engine::TemplateRef& itemIconImageVariant) {
  ItemIcon::Arrange(name, sprite, count, model, itemIconImageVariant);
  for (Engine::SceneObject* part : {Object()->Find("ZoomButton"), selected.Get()})
    if (UIEffect* effect = EffectOf(part)) effect->Hide();
  // A count of 5 gives a scale of 70/90, about 0.78; 4 or fewer give 80/90, about 0.89.
  PlacePicture(sprite, count > 4 ? PICTURE_SCALE_WIDE : PICTURE_SCALE);
}

void WebItemIcon::Fade(bool in) {
  for (Engine::SceneObject* part : {Object()->Find("ZoomButton"), selected.Get()}) {
    UIEffect* effect = EffectOf(part);
    // A part that is missing or has no UIEffect is skipped, so the other one still fades.
    if (!effect) continue;
    if (in) effect->FadeIn();
    else effect->FadeOut();
  }
}

void WebItemIcon::Select() { Fade(true); }
void WebItemIcon::ClearSelect() { Fade(false); }

void WebItemIcon::ZoomClick() {
  if (RoomModel* model = Model()) model->ShowItem(itemName);
}

void WebItemIcon::OnClickSelected() {
  if (RoomModel* model = Model()) model->itemSelected.SetValue("");
}

ENGINE_REGISTER_COMPONENT(WebItemIcon);
ENGINE_REGISTER_ACTION(WebItemIcon, ZoomClick);
ENGINE_REGISTER_ACTION(WebItemIcon, OnClickSelected);

}  // namespace Karv
