// Base of every modal box: the component on the box's root, whose faded part (a UIEffect) is on the
// same object. Show fades it in and puts it on the focus stack; Close takes it off and fades it out,
// and the box's object is destroyed when the fade ends. The back key closes the focus box when it is
// escapeable.
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace Karv {

class UIEffect;

class AlertBox : public Engine::Component {
 public:
  // The back key closes the box.
  bool escapeable = true;

  virtual void Show();
  // Does nothing once the box is closing, so that a button tapped during the fade-out, or a back
  // press after a tap, cannot close it twice.
  virtual void Close();
  // The per-frame check: an escapeable focus box closes on the back key.
  virtual void CheckBackKey();

  bool IsClosing() const { return closing; }

  void Update() override { CheckBackKey(); }
  // A box destroyed before it closed (its scene went) leaves the stack and its fade.
  void OnDestroy() override;
  void DescribeFields(Engine::Fields& fields) override;

 protected:
  // The faded part on the box's root (nullptr, logged, when the template lacks it).
  UIEffect* Effect() const;
  // Leaves the stack at once, fades `effect` out, then runs `after` and destroys the box's object.
  void CloseWithFade(UIEffect* effect, std::function<void()> after = nullptr);
  bool closing = false;
};

}  // namespace Karv
