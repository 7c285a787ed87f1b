#include "karv/dialogs/EscapeButtonListener.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/dialogs/AlertBoxManager.h"

namespace Karv {

// Never on the stack itself, the listener is the focus only while no box is open; the open quit
// dialog is then the focus box and takes the next back press.
void EscapeButtonListener::Update() {
  if (AlertBoxManager::TakeBackKey(nullptr)) AlertBoxManager::ShowQuitDialog();
}

ENGINE_REGISTER_COMPONENT(EscapeButtonListener);

}  // namespace Karv
