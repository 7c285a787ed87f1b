// Tells the player that tracking is not allowed and where to allow it; closed by its close button.
// Offered for platforms that ask; no part of this room opens it.
#pragma once

#include "karv/dialogs/AlertBox.h"

namespace Karv {

class AttDeniedMessageBox : public AlertBox {
 public:
  void Show() override;
};

}  // namespace Karv
