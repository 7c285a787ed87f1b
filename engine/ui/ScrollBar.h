// A vertical scroll bar for a ScrollView. Its object is the track; the child at `handle` (editor value,
// default "Handle") is the handle, stretched across the track and as tall a share of it as the
// viewport shows of the content. The handle follows the scroll view's normalised position (1 at the
// top); dragging the handle scrolls the view, and a tap on the track beside the handle scrolls one
// viewport towards the tap. The scroll view is the object at `scroll-view` (editor value), looked up
// below this object's parent, then below each ancestor in turn, or set in code.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Layout.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {

class ScrollView;

class ScrollBar : public LayoutController, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
 public:
  // The scroll view driven (nullptr when there is none, or it is gone).
  ScrollView* View() const;
  void SetView(ScrollView* view);
  SceneObject* Handle() const;
  // The share of the track the handle takes (0..1) and where it sits (the scroll view's position).
  float HandleSize() const;
  float Value() const;
  void SetValue(float value);

  // Keeps the handle where the view is.
  bool ApplyLayout() override;
  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;

  void DescribeFields(Fields& fields) override;

 private:
  std::string viewPath, handlePath = "Handle";
  mutable ScrollView* view = nullptr;
  mutable std::weak_ptr<void> viewToken;
  mutable bool warned = false;  // a missing scroll view is reported once
  bool draggingHandle = false;
};

}  // namespace Engine
