/*
 * Shows a message and runs the caller's action once the box has been closed. Show stores the
 * action, and Close passes it to the fade, so the button and a direct call to Close end the same
 * way.
 */
#include "karv/dialogs/MessageAlertBox.h"

#include "engine/core/Actions.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "karv/effects/UIEffect.h"
#include "karv/settings/LanguageUtils.h"

namespace Karv {

namespace {
void SetFirstText(const Engine::ObjectRef& ref, const std::string& ja, const std::string& en) {
  if (Engine::SceneObject* o = ref.Get())
    if (auto* t = o->GetComponentInChildren<Engine::Text>(true)) t->SetText(LanguageUtils::Select(ja, en));
}
}  // namespace

MessageAlertBox* MessageAlertBox::Show(const std::string& jp, const std::string& en, std::function<void()> closedAction,
                                       const std::string& buttonTextJp, const std::string& buttonTextEn) {
  AlertBox::Show();
  SetFirstText(text, jp, en);
  // With no button named the reference yields no object, and the label is skipped.
  SetFirstText(buttonText, buttonTextJp, buttonTextEn);
  closed = std::move(closedAction);
  return this;
}

void MessageAlertBox::Close() {
  UIEffect* faded = nullptr;
  if (Engine::SceneObject* o = effect.Get()) faded = o->GetComponent<UIEffect>();
  // Reached when no part is named, and also when the named part has no UIEffect.
  if (!faded) faded = Effect();
  // The callback holds its own copy of the action, so it does not depend on the member once the
  // fade is over.
  CloseWithFade(faded, [action = closed] {
    if (action) action();
  });
}

void MessageAlertBox::DescribeFields(Engine::Fields& f) {
  AlertBox::DescribeFields(f);
  f.Add("text", text).Add("button-text", buttonText).Add("effect", effect);
}

ENGINE_REGISTER_COMPONENT(MessageAlertBox);
ENGINE_REGISTER_ACTION(MessageAlertBox, Close);

}  // namespace Karv
