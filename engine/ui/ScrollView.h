// A vertical scroll view: its object is the viewport, whose height the content scrolls through; the
// object at `contentPath` below it (editor value `content`, default "Content") moves with drags. It
// clips nothing itself: a RectMask on the viewport (or a child stretched over it) does. The
// normalised position is 1 at the top, 0 at the bottom. When the content shrinks (a fitter, fewer
// lines) the scroll offset is brought back into range as layout settles, so no blank shows below.
#pragma once

#include <string>

#include "engine/ui/Layout.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {

class ScrollView : public LayoutController, public IPointerDownHandler, public IDragHandler {
 public:
  SceneObject* Content() const;
  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);

  // Keeps the scroll offset within what the content's height allows.
  bool ApplyLayout() override;
  void OnPointerDown(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void DescribeFields(Fields& fields) override;

 private:
  std::string contentPath = "Content";
};

// Clips drawing and taps of everything below its object to its rectangle.
class RectMask : public Component {};

}  // namespace Engine
