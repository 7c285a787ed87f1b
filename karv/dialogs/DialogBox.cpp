/*
 * Opens a two-choice box with the row of buttons that suits the platform. Show writes the message,
 * discards the other platform's row and wires both buttons of the remaining one through
 * SetUpChoice. Each button then holds its own action and closes the box after running it.
 */
#include "karv/dialogs/DialogBox.h"
#include "karv/services/DisplayManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/settings/LanguageUtils.h"

namespace Karv {

void DialogBox::Show(const std::string& ja, const std::string& en, const std::string& choice1Ja,
                     const std::string& choice1En, const std::string& choice2Ja, const std::string& choice2En,
                     std::function<void()> choice1, std::function<void()> choice2) {
  AlertBox::Show();
  if (Engine::SceneObject* m = message.Get())
    if (auto* text = m->GetComponentInChildren<Engine::Text>(true)) text->SetText(LanguageUtils::Select(ja, en));
  // The platform's row of buttons; the other's goes.
  const bool onWeb = DisplayManager::GetPlatform() == DisplayPlatform::Web;
  // A reference to the member, not a copy. It is resolved to an object further down, once the
  // unsuited row has been removed.
  Engine::ObjectRef& used = onWeb ? web : mob;
  DisplayManager::RemoveUnlessOn(DisplayPlatform::Web, web.Get());
  DisplayManager::RemoveUnlessOn(DisplayPlatform::Mob, mob.Get());
  Engine::SceneObject* row = used.Get();
  if (!row) {
    // The box is already open here, so without a row it stays up with its message and no choices
    // wired.
    Engine::Log::Error(Object()->Path() + "/" + used.Path() + " is not found.");
    return;
  }
  row->SetActive(true);
  SetUpChoice(row, "Choice1", choice1Ja, choice1En, std::move(choice1));
  SetUpChoice(row, "Choice2", choice2Ja, choice2En, std::move(choice2));
}

void DialogBox::SetUpChoice(Engine::SceneObject* row, const char* name, const std::string& ja, const std::string& en,
                            std::function<void()> action) {
  Engine::SceneObject* choice = row->Find(name);
  if (!choice) {
    Engine::Log::Error(row->Path() + "/" + name + " is not found.");
    return;
  }
  if (auto* text = choice->GetComponentInChildren<Engine::Text>(true)) text->SetText(LanguageUtils::Select(ja, en));
  auto* button = choice->GetComponentInChildren<Engine::Button>(true);
  if (!button) return;
  // Drops listeners from an earlier Show; otherwise one tap would run the old action as well as
  // the new one.
  button->RemoveAllListeners();
  // The listener owns the action, since the parameter is gone by the time of the tap. The action
  // runs before Close, so the box is still open while it works.
  button->AddListener([this, action = std::move(action)] {
    if (closing) return;  // a second tap during the fade-out
    if (action) action();
    Close();
  });
}

void DialogBox::DescribeFields(Engine::Fields& f) {
  AlertBox::DescribeFields(f);
  f.Add("message", message).Add("mob", mob).Add("web", web);
}

ENGINE_REGISTER_COMPONENT(DialogBox);

}  // namespace Karv
