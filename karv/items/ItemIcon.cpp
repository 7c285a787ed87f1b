/*
 * Runs one inventory icon from the room model. Arrange stores the model and subscribes to the
 * item's count and to the selection; count changes then show or hide the icon, its badge and its
 * picture part, and selection changes switch the marker. A tap only writes the selection to the
 * model, and the marker follows from that. Layouts call Arrange first and PlacePicture after it.
 */
#include "karv/items/ItemIcon.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "karv/items/ItemIconImage.h"
#include "karv/state/RoomModel.h"

namespace Karv {

RoomModel* ItemIcon::Model() const { return roomModel; }

void ItemIcon::Arrange(const std::string& name, const std::string& sprite, int count, RoomModel& model,
                       const Engine::TemplateRef& itemIconImageVariant) {
  (void)sprite;
  (void)count;
  roomModel = &model;
  if (Engine::SceneObject* marker = selected.Get()) marker->SetActive(false);
  Object()->SetActive(false);
  itemName = name;

  // The listener sits on the button, so it carries a token of this icon and ignores taps once the
  // token has expired.
  if (auto* tap = button.Get() ? button.Get()->GetComponent<Engine::Button>() : nullptr)
    tap->AddListener([this, alive = Token()] {
      if (!alive.expired()) OnClickButton();
    });
  else Engine::Log::Error("the item icon " + Object()->Path() + " has no button");

  // The name is set by now, as both subscriptions depend on it: this one to pick the count, the
  // next to compare with the selected name.
  model.SubscribeItemCount(this, itemName, [this](const int& now, const int& before) { UpdateIcon(now, before); });
  model.itemSelected.Subscribe(
      this, [this](const std::string& now, const std::string& before) { OnSelectChanged(now, before); }, false);

  // PlacePicture copies this template, so a variant has to be in place before the layout calls it.
  if (!itemIconImageVariant.Empty()) itemIconImage = itemIconImageVariant;
}

Engine::SceneObject* ItemIcon::PlacePicture(const std::string& sprite, float scale) {
  Engine::SceneObject* picture = Engine::Templates::Instantiate(itemIconImage, Object());
  if (!picture) return nullptr;  // the loader has logged the template
  picture->SetAsFirstSibling();
  picture->Rect().SetLocalPosition({0, 0});
  picture->Rect().SetLocalScale(scale);
  // A variant draws itself and needs the model, so `sprite` is used only for a plain picture.
  if (auto* variant = picture->GetComponentInChildren<ItemIconImage>(true)) {
    if (roomModel) variant->Init(*roomModel);
  } else if (auto* image = picture->GetComponent<Engine::Image>()) {
    image->SetSprite(sprite);
  }
  return picture;
}

void ItemIcon::OnClickButton() {
  if (roomModel) roomModel->itemSelected.SetValue(itemName);
}

void ItemIcon::OnSelectChanged(const std::string& newName, const std::string& oldName) {
  (void)oldName;
  if (newName == itemName) Select();
  else ClearSelect();
}

void ItemIcon::Select() {
  if (Engine::SceneObject* marker = selected.Get()) marker->SetActive(true);
}

void ItemIcon::ClearSelect() {
  if (Engine::SceneObject* marker = selected.Get()) marker->SetActive(false);
}

void ItemIcon::UpdateIcon(int count, int oldCount) {
  // Comes before the picture is looked up, because that search starts at this object and finds
  // nothing while it is inactive. From 0 to 1 the icon is therefore shown first and its picture
  // updated in the same call.
  Object()->SetActive(count > 0);
  if (Engine::SceneObject* badge = itemCount.Get()) {
    badge->SetActive(count > 1);
    if (count > 1)
      if (auto* label = badge->GetComponentInChildren<Engine::Text>(true)) label->SetText("× " + std::to_string(count));
  }
  // Going from 2 to 1 hides the badge, updates the picture and reports a use; going from 1 to 0
  // hides the icon and ends here, so the picture hears nothing.
  if (count <= 0) return;
  if (ItemIconImage* image = IconImage()) {
    if (!roomModel) return;
    image->UpdateIcon(*roomModel);
    if (count < oldCount) image->OnUsed();
  }
}

namespace {
// Among the objects active themselves, whether or not the bar is on screen yet.
ItemIconImage* FindActiveImage(const Engine::SceneObject& object) {
  // An inactive object rules out its whole subtree; objects above the starting one are not looked
  // at.
  if (!object.ActiveSelf()) return nullptr;
  if (auto* image = object.GetComponent<ItemIconImage>()) return image;
  for (const auto& child : object.Children())
    if (ItemIconImage* image = FindActiveImage(*child)) return image;
  return nullptr;
}
}  // namespace

ItemIconImage* ItemIcon::IconImage() const { return FindActiveImage(*Object()); }

void ItemIcon::DescribeFields(Engine::Fields& f) {
  f.Add("button", button).Add("selected", selected).Add("item-count", itemCount).Add("item-icon-image", itemIconImage);
}

ENGINE_REGISTER_COMPONENT(ItemIcon);

}  // namespace Karv
