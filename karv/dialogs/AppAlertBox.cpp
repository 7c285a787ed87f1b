/*
 * Builds the address of the app's page in a store and hands it to the device's browser when the
 * matching button is tapped. The App Store address comes from the settings alone, while the Google
 * Play one joins a settings prefix to the device's application identifier. A builder that lacks a
 * part logs a warning and returns an empty string, which OpenLink drops, so the tap then does
 * nothing.
 */
#include "karv/dialogs/AppAlertBox.h"

#include <cctype>
#include <cstdio>

#include "engine/core/Actions.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/settings/GameSettings.h"
#include "karv/settings/KarvSettingManager.h"
#include "karv/dialogs/BoxLinks.h"

namespace Karv {

namespace {
// A query value: anything but unreserved characters is percent-encoded.
std::string QueryEscape(const std::string& value) {
  std::string out;
  // The bytes are read as unsigned because isalnum is undefined for negative values, and so that
  // %02X gives two digits. A space becomes "%20", and a UTF-8 letter of three bytes becomes three
  // such groups.
  for (unsigned char c : value) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // Room for the percent sign, two digits and the terminating zero.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}
}  // namespace

void AppAlertBox::Show() {
  AlertBox::Show();
  BehaviourExtension::SetText(
      *this, "Window/Text",
      "スマートフォンやタブレット端末を\nお使いの場合は、アプリ版の方が\nより快適にプレイできます。",
      "If you are using a smartphone or tablet,\nthe app version is more comfortable to play.");
}

std::string AppAlertBox::AppStoreUrl() {
  const KarvSettings& settings = KarvSettingManager::GetSettings();
  if (settings.appStoreId.empty() || settings.appStoreUrl.empty()) {
    Engine::Log::Warning("The App Store page is not set (appStoreId and appStoreUrl of the settings)");
    return "";
  }
  std::string url = settings.appStoreUrl;
  const std::string storefront = GameSettings::language == LanguageType::En ? "us" : "jp";
  // 12 is the length of "{storefront}". The first occurrence is replaced; an address without the
  // placeholder is used as it stands.
  if (auto at = url.find("{storefront}"); at != std::string::npos) url.replace(at, 12, storefront);
  // The id goes at the very end, so the configured address must stop where the id belongs.
  return url + QueryEscape(settings.appStoreId);
}

std::string AppAlertBox::GooglePlayUrl() {
  const KarvSettings& settings = KarvSettingManager::GetSettings();
  const std::string identifier = Engine::Device::Get().ApplicationIdentifier();
  if (settings.storePageUrl.empty() || identifier.empty()) {
    Engine::Log::Warning("The store page is not set (storePageUrl of the settings, the application identifier)");
    return "";
  }
  return settings.storePageUrl + QueryEscape(identifier);
}

void AppAlertBox::AppStoreClick() { OpenLink(AppStoreUrl()); }
void AppAlertBox::GooglePlayClick() { OpenLink(GooglePlayUrl()); }

void AppAlertBox::DescribeFields(Engine::Fields& f) {
  AlertBox::DescribeFields(f);
  f.Add("app-store", appStore).Add("google-play", googlePlay);
}

ENGINE_REGISTER_COMPONENT(AppAlertBox);
ENGINE_REGISTER_ACTION(AppAlertBox, AppStoreClick);
ENGINE_REGISTER_ACTION(AppAlertBox, GooglePlayClick);

}  // namespace Karv
