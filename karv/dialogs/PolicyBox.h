// Asks for consent to advertising before the advertising service starts. There is no decline: the
// box stays until the player accepts. Not needed (and not shown) once consent is stored, or in
// Japanese.
#pragma once

#include <functional>

#include "karv/dialogs/AlertBox.h"

namespace Karv {

class PolicyBox : public AlertBox {
 public:
  // `accepted` starts loading advertisements: at once when no consent is needed, else on AcceptClick.
  void Show(std::function<void()> accepted);
  // Stores consent, calls `accepted`, closes the box.
  void AcceptClick();
  // Opens the privacy-policy page.
  void PolicyClick();

 private:
  using AlertBox::Show;
  std::function<void()> accepted;
};

}  // namespace Karv
