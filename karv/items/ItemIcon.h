// One icon of the inventory bar: it shows while the player holds its item, with a count badge from
// two on, and selects its item when tapped. The bar's layouts (MobItemIcon, WebItemIcon) place the
// picture and decide what a tap on the selected icon does.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace Karv {

class RoomModel;
class ItemIconImage;

class ItemIcon : public Engine::Component {
 public:
  // Prepares the icon for `itemName`: hidden until the item is held, selected with it.
  // `sprite`: the item's picture ("" for none); `count`: the bar's slot count; `itemIconImageVariant`:
  // the template of the item's own picture part, replacing the icon's, or empty.
  virtual void Arrange(const std::string& itemName, const std::string& sprite, int count, RoomModel& roomModel,
                       const Engine::TemplateRef& itemIconImageVariant);
  virtual void OnClickButton();
  virtual void OnSelectChanged(const std::string& newName, const std::string& oldName);
  virtual void Select();
  virtual void ClearSelect();
  virtual void UpdateIcon(int count, int oldCount);

  const std::string& ItemName() const { return itemName; }
  // The picture part of the icon's active objects, or nullptr.
  ItemIconImage* IconImage() const;
  Engine::SceneObject* SelectionMarker() const { return selected.Get(); }
  Engine::SceneObject* CountBadge() const { return itemCount.Get(); }
  const Engine::TemplateRef& IconImageTemplate() const { return itemIconImage; }

  void DescribeFields(Engine::Fields& fields) override;

 protected:
  // Both layouts: a copy of `itemIconImage` becomes the icon's first child, centred and scaled by
  // `scale`; a variant's ItemIconImage is initialised, a plain picture takes `sprite`.
  Engine::SceneObject* PlacePicture(const std::string& sprite, float scale);
  // The model the icon was arranged with; nullptr before Arrange.
  RoomModel* Model() const;

  Engine::ObjectRef button;
  Engine::ObjectRef selected;
  Engine::ObjectRef itemCount;
  Engine::TemplateRef itemIconImage;
  std::string itemName;

 private:
  RoomModel* roomModel = nullptr;
};

}  // namespace Karv
