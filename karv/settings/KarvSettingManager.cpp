#include "karv/settings/KarvSettingManager.h"
#include "engine/core/Reset.h"

#include <optional>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace Karv {

namespace {

std::optional<KarvSettings>& Loaded() {
  static std::optional<KarvSettings> settings;
  return settings;
}

// The record ships with every build; should it be missing or damaged the game still runs, on the
// values of a new record (no statistics server, no test switches) for whatever could not be read,
// and says so once.
KarvSettings Load() {
  KarvSettings settings;
  std::string text;
  if (!Engine::Assets::ReadText(KarvSettingManager::SETTINGS_ASSET, text)) {
    Engine::Log::Error(std::string("Framework settings not found: ") + KarvSettingManager::SETTINGS_ASSET);
    return settings;
  }
  std::string error;
  if (!KarvSettings::FromJson(text, Engine::Assets::Resolve(KarvSettingManager::SETTINGS_ASSET), settings, error))
    Engine::Log::Error("Framework settings not read: " + error);
  return settings;
}

}  // namespace

const KarvSettings& KarvSettingManager::GetSettings() {
  std::optional<KarvSettings>& settings = Loaded();
  if (!settings) settings = Load();
  if (settings->testMode) Engine::Log::Warning("!!! TEST MODE !!!");
  if (settings->skipAdMode) Engine::Log::Warning("!!! SKIP REWARD AD MODE !!!");
  return *settings;
}

void KarvSettingManager::SetSettings(const KarvSettings& settings) { Loaded() = settings; }

void KarvSettingManager::Reset() { Loaded().reset(); }

}  // namespace Karv

namespace {
// Whatever links this module is reset with it (Engine::ResetAll).
const Engine::ResetRegistration resetSettingsRecord(Engine::ResetStage::Game, "settings record", [] { Karv::KarvSettingManager::Reset(); });
}  // namespace
