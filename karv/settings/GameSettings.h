// Process-wide switches that are not room state: sound, language and whether the room scene resumes
// the saved game. They start at their initial values with every run and are never stored.
#pragma once

#include <string>

#include "karv/settings/LanguageType.h"

namespace Karv {

class GameSettings {
 public:
  // When true no sound effect or music is started.
  static inline bool mute = false;
  static inline LanguageType language = LanguageType::Ja;
  // Set by the title screen: true to continue the saved game; read once by the room model.
  static inline bool load = false;

  // Ja when the device's system language is Japanese, En for every other language.
  static void SetToSystemLanguage();
  static void ToggleMute();
  static void ToggleLanguage();

  // Ja for a Japanese language code ("ja", "ja_JP.UTF-8", "ja-JP"), En for any other.
  static LanguageType LanguageOf(const std::string& systemLanguage);

  // Back to the values of a fresh start (tests).
  static void Reset();
};

}  // namespace Karv
