/*
 * Fills in the text and title in the current language, then lets AlertBox open the box.
 */
#include "karv/dialogs/AttDeniedMessageBox.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/services/BehaviourExtension.h"

namespace Karv {

// The wording is written at each call, so it follows the language in force at that moment. Both
// texts are in place before AlertBox::Show runs.
void AttDeniedMessageBox::Show() {
  BehaviourExtension::SetText(
      *this, "Window/Text",
      "<b>トラッキング</b>が許可されていません。\nご興味のある広告が流れるようにするには、\n「<b>設定</"
      "b>」アプリから、トラッキングを<b>許可してください</"
      "b>。\nトラッキングされるデータは、広告の表示以外には使用されません。",
      "<b>Tracking</b> is not allowed.\nIf you want to see the ads you are interested in,\nplease <b>allow "
      "tracking</b> from the <b>Settings</b> app.\nThe data tracked will not be used for any purpose other than to "
      "showing ads.");
  BehaviourExtension::SetText(*this, "Window/Title", "広告の設定", "Ads Settings");
  AlertBox::Show();
}

ENGINE_REGISTER_COMPONENT(AttDeniedMessageBox);

}  // namespace Karv
