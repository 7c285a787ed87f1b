#include "karv/messages/MobMessageBox.h"
#include "karv/services/DisplayManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "karv/settings/LanguageUtils.h"

namespace Karv {

void MobMessageBox::Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) {
  if (DisplayManager::GetPlatform() != DisplayPlatform::Mob) {
    DisplayManager::RemoveUnlessOn(DisplayPlatform::Mob, Band());
    DisplayManager::RemoveUnlessOn(DisplayPlatform::Mob, Object());
    return;
  }
  MessageBox::Init(roomModel, roomConfiguration);
}

void MobMessageBox::Show(const std::string& message) {
  Engine::Text* shown = TextComponent();
  if (!shown || message.empty() || message == shown->GetText()) return;
  MessageBox::Show(message);
  // The comparison above then sees the re-broken caption, so the same Japanese message shown
  // again restarts its 5 s when a break was inserted.
  shown->SetText(LanguageUtils::FixJaPeriodNewLine(shown->GetText(), *shown));
}

ENGINE_REGISTER_COMPONENT(MobMessageBox);

}  // namespace Karv
