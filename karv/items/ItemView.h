// The item window: one close-up (ItemZoom) per item of the room, shown while the model's `itemViewed`
// names it. Items with a dedicated close-up find it below the view by its target name; the others
// get a copy of the standard close-up. Each combination rule is offered on the close-up of its first
// ingredient, and on the second's too when it is commutative.
#pragma once

#include <string>

#include "engine/core/Fields.h"
#include "karv/base/KarvName.h"
#include "karv/views/PickWindowView.h"

namespace Karv {

class ItemData;
class ItemZoom;

class ItemView : public PickWindowView {
 public:
  // Builds the close-ups from the configuration (not from the view's children) and follows
  // `itemViewed` at once.
  void Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) override;

  // The close-up of `itemName`, or nullptr.
  ItemZoom* GetItemZoom(const std::string& itemName) const;
  template <NamedEnum E>
  ItemZoom* GetItemZoom(E item) const {
    return GetItemZoom(NameOf(item));
  }
  // The first close-up that is a T, or nullptr.
  template <class T>
  T* GetItemZoom() const {
    return FindUnitComponent<T>();
  }

  void DescribeFields(Engine::Fields& fields) override;

 private:
  // The item's close-up: its dedicated object, or a new copy of the template.
  ItemZoom* MakeZoom(const ItemData& item);

  Engine::TemplateRef itemZoomTemplate;
};

}  // namespace Karv
