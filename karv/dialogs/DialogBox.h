// The yes/no dialog: a message and two choices. A choice runs its action, then the box closes; the
// back key closes it without running either.
#pragma once

#include <functional>
#include <string>

#include "karv/dialogs/AlertBox.h"

namespace Karv {

class DialogBox : public AlertBox {
 public:
  // Both actions must be given (they may do nothing).
  void Show(const std::string& ja, const std::string& en, const std::string& choice1Ja, const std::string& choice1En,
            const std::string& choice2Ja, const std::string& choice2En, std::function<void()> choice1,
            std::function<void()> choice2);

  void DescribeFields(Engine::Fields& fields) override;

 private:
  using AlertBox::Show;
  void SetUpChoice(Engine::SceneObject* row, const char* name, const std::string& ja, const std::string& en,
                   std::function<void()> action);

  Engine::ObjectRef message{"Window/Text"};
  // The phone layout's row of two buttons, and the web layout's, which this application discards.
  Engine::ObjectRef mob{"Window/Mob"};
  Engine::ObjectRef web{"Window/Web"};
};

}  // namespace Karv
