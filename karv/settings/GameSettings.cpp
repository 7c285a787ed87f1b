#include "karv/settings/GameSettings.h"
#include "engine/core/Reset.h"

#include "karv/settings/KarvSettingManager.h"

#include <cctype>

#include "engine/device/Device.h"

namespace Karv {

void GameSettings::SetToSystemLanguage() {
  // The framework settings are read here for their test-mode warnings only, so that a build left in
  // a test mode says so at every start.
  KarvSettingManager::GetSettings();
  language = LanguageOf(Engine::Device::Get().SystemLanguage());
}

void GameSettings::ToggleMute() { mute = !mute; }

void GameSettings::ToggleLanguage() { language = language == LanguageType::En ? LanguageType::Ja : LanguageType::En; }

LanguageType GameSettings::LanguageOf(const std::string& systemLanguage) {
  if (systemLanguage.size() < 2) return LanguageType::En;
  bool ja = std::tolower(static_cast<unsigned char>(systemLanguage[0])) == 'j' &&
            std::tolower(static_cast<unsigned char>(systemLanguage[1])) == 'a';
  bool alone = systemLanguage.size() == 2 || !std::isalpha(static_cast<unsigned char>(systemLanguage[2]));
  return ja && alone ? LanguageType::Ja : LanguageType::En;
}

void GameSettings::Reset() {
  mute = false;
  language = LanguageType::Ja;
  load = false;
}

}  // namespace Karv

namespace {
// Whatever links this module is reset with it (Engine::ResetAll).
const Engine::ResetRegistration resetGameSettings(Engine::ResetStage::Game, "game settings",
                                                  [] { Karv::GameSettings::Reset(); });
}  // namespace
