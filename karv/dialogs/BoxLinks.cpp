/*
 * Sends addresses to the device; OpenLink drops an empty one, so OpenPrivacyPolicy can log a
 * missing setting and still call it without a check.
 */
#include "karv/dialogs/BoxLinks.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "karv/settings/KarvSettingManager.h"

namespace Karv {

void OpenLink(const std::string& url) {
  if (!url.empty()) Engine::Device::Get().OpenUrl(url);
}

void OpenPrivacyPolicy() {
  const std::string& url = KarvSettingManager::GetSettings().privacyPolicyUrl;
  if (url.empty()) Engine::Log::Warning("The privacy-policy page is not set (privacyPolicyUrl of the settings)");
  OpenLink(url);
}

}  // namespace Karv
