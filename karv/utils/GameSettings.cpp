/*
 * Holds the mute, language and load switches and derives the language from a replaceable source of
 * system locale text. Without a replacement the text comes from the environment, and whatever is
 * not recognised as Japanese becomes English.
 */
#include "karv/utils/GameSettings.h"

#include <cctype>
#include <cstdlib>

namespace Karv {

namespace {
// The POSIX locale variables in the order the C library consults them for messages.
std::string EnvironmentLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so an empty LC_ALL still lets LANG decide.
    if (value && *value) return value;
  }
  return "";
}

GameSettings::SystemLanguageSource& Source() {
  static GameSettings::SystemLanguageSource source = &EnvironmentLanguage;
  return source;
}
}  // namespace

void GameSettings::SetToSystemLanguage() { language = LanguageOf(Source() ? Source()() : std::string()); }

void GameSettings::ToggleMute() { mute = !mute; }

void GameSettings::ToggleLanguage() { language = language == LanguageType::En ? LanguageType::Ja : LanguageType::En; }

void GameSettings::SetSystemLanguageSource(SystemLanguageSource source) {
  Source() = source ? source : &EnvironmentLanguage;
}

LanguageType GameSettings::LanguageOf(const std::string& systemLanguage) {
  if (systemLanguage.size() < 2) return LanguageType::En;
  bool ja = std::tolower(static_cast<unsigned char>(systemLanguage[0])) == 'j' &&
            std::tolower(static_cast<unsigned char>(systemLanguage[1])) == 'a';
  // The third character must not be a letter: "ja_JP" and "ja" give Ja, while "jav" gives En.
  bool alone = systemLanguage.size() == 2 || !std::isalpha(static_cast<unsigned char>(systemLanguage[2]));
  return ja && alone ? LanguageType::Ja : LanguageType::En;
}

// Goes back to Japanese without consulting the system source.
void GameSettings::Reset() {
  mute = false;
  language = LanguageType::Ja;
  load = false;
}

}  // namespace Karv
