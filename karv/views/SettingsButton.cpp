/*
 * Makes a tap create the settings box and show it; when the manager gives no box, the tap does
 * nothing.
 */
#include "karv/views/SettingsButton.h"

#include "engine/core/Actions.h"
#include "engine/core/ComponentRegistry.h"
#include "karv/dialogs/AlertBoxManager.h"
#include "karv/dialogs/SettingsBox.h"

namespace Karv {

void SettingsButton::Click() {
  if (SettingsBox* box = AlertBoxManager::CreateSettingsBox()) box->Show();
}

ENGINE_REGISTER_COMPONENT(SettingsButton);
ENGINE_REGISTER_ACTION(SettingsButton, Click);

}  // namespace Karv
