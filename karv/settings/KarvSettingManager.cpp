#include "karv/settings/KarvSettingManager.h"
#include "engine/core/Reset.h"

#include <filesystem>
#include <optional>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace Karv {

namespace {

std::optional<KarvSettings>& Loaded() {
  static std::optional<KarvSettings> settings;
  return settings;
}

// Reads `asset` over `settings`: the members it has replace theirs, a member it cannot use is said.
void ReadOver(const std::string& asset, KarvSettings& settings) {
  std::string text;
  if (!Engine::Assets::ReadText(asset, text)) {
    Engine::Log::Error("Framework settings not found: " + asset);
    return;
  }
  std::string error;
  if (!KarvSettings::FromJson(text, Engine::Assets::Resolve(asset), settings, error))
    Engine::Log::Error("Framework settings not read: " + error);
}

// The record ships with every build; should it be missing or damaged the game still runs, on the
// values of a new record (no statistics server, no test switches) for whatever could not be read,
// and says so once. The room's own members (its statistics id) come over the framework's record.
KarvSettings Load() {
  KarvSettings settings;
  ReadOver(KarvSettingManager::SETTINGS_ASSET, settings);
  std::error_code ec;
  const std::string room = Engine::Assets::Resolve(KarvSettingManager::ROOM_SETTINGS_ASSET);
  if (!room.empty() && std::filesystem::exists(room, ec)) ReadOver(KarvSettingManager::ROOM_SETTINGS_ASSET, settings);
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
const Engine::ResetRegistration resetSettingsRecord(Engine::ResetStage::Game, "settings record",
                                                    [] { Karv::KarvSettingManager::Reset(); });
}  // namespace
