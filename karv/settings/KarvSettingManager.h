// Hands out the framework's settings record, loaded from assets/settings/KarvSettings.json the first
// time it is asked for and kept for the rest of the run. A room states the members it sets itself
// (its statistics id) in settings/RoomSettings.json of its assets, read over the framework's record.
#pragma once

#include "karv/settings/KarvSettings.h"

namespace Karv {

class KarvSettingManager {
 public:
  static constexpr const char* SETTINGS_ASSET = "settings/KarvSettings.json";
  static constexpr const char* ROOM_SETTINGS_ASSET = "settings/RoomSettings.json";

  // The record. Logs "!!! TEST MODE !!!" and "!!! SKIP REWARD AD MODE !!!" as warnings on every call
  // while those switches are set, so that a test build can never pass unnoticed.
  static const KarvSettings& GetSettings();

  // Replaces the loaded record for the rest of the run (tests and tools).
  static void SetSettings(const KarvSettings& settings);
  // Forgets the record, so that the next GetSettings reads the file again.
  static void Reset();
};

}  // namespace Karv
