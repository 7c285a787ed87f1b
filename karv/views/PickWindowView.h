// A pick view that is a window: the WindowView on its own object opens with its first unit and closes
// with its last. Its close button (on-click="PickWindowView.OnCloseClick", or the subclass's name)
// restores the frame rate from before the window opened; the back key closes an open window the same
// way.
#pragma once

#include "karv/views/PickView.h"
#include "karv/dialogs/IBackClosable.h"

namespace Karv {

class WindowView;

class PickWindowView : public PickView, public IBackClosable {
 public:
  void OnShow(const std::string& unitName) override;
  void OnClose(const std::string& unitName) override;
  // The frame rate goes back to what it was before the window opened, then the window closes.
  void OnCloseClick();

  // Open while a unit is shown.
  bool IsOpenForBackKey() const override;
  void CloseForBackKey() override { OnCloseClick(); }

 protected:
  WindowView* Window() const;
};

}  // namespace Karv
