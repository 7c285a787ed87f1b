// Sizes its own object to its content along the axes it fits: a text to its preferred height at its
// current width, a layout group to its children's extent (Layout::PreferredSize). The pivot stays
// put, so a scroll view's content pivoted at its top grows downwards.
#pragma once

#include "engine/ui/Layout.h"

namespace Engine {

class ContentSizeFitter : public LayoutController {
 public:
  enum class Fit { Unconstrained, PreferredSize };

  Fit HorizontalFit() const { return fit[0]; }
  Fit VerticalFit() const { return fit[1]; }
  void SetFit(Fit horizontal, Fit vertical);

  bool ApplyLayout() override;

  void DescribeFields(Fields& fields) override;

 private:
  Fit fit[2] = {Fit::Unconstrained, Fit::Unconstrained};
};

}  // namespace Engine
