// A message with one button ("OK"), or with none: it closes on its button or the back key, and then
// runs the action it was shown with.
#pragma once

#include <functional>
#include <string>

#include "karv/dialogs/AlertBox.h"

namespace Karv {

class MessageAlertBox : public AlertBox {
 public:
  MessageAlertBox* Show(const std::string& jp, const std::string& en, std::function<void()> closed = nullptr,
                        const std::string& buttonTextJp = "OK", const std::string& buttonTextEn = "OK");
  // Leaves the stack, fades `effect` out, then runs `closed` (if any) and destroys the box.
  void Close() override;

  void DescribeFields(Engine::Fields& fields) override;

 private:
  using AlertBox::Show;
  Engine::ObjectRef text{"Window/Text"};
  // The button's text; the template without a button leaves it empty.
  Engine::ObjectRef buttonText;
  // The faded part to close; the box's own root when empty.
  Engine::ObjectRef effect;
  std::function<void()> closed;
};

}  // namespace Karv
