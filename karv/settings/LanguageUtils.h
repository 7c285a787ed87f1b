// Language helpers: choosing between the two texts, English ordinal suffixes, and keeping Japanese
// punctuation from starting a laid-out line.
#pragma once

#include <string>

namespace Engine {
class Text;
}

namespace Karv {

class LanguageUtils {
 public:
  // The characters that must not begin a line: the Japanese comma and full stop.
  static constexpr const char* WARPS = "、。";

  // `ja` in Japanese, `en` otherwise.
  static std::string Select(const std::string& ja, const std::string& en);
  // The English ordinal suffix of a number written in decimal ("1" -> "st", "22" -> "nd",
  // "103" -> "rd", "14" -> "th"); numbers ending in 11, 12 and 13 take "th" as English writes them.
  // Full-width digits count as digits; anything that does not end in a digit takes "th".
  static std::string Suffix(const std::string& number);
  // In Japanese, inserts line breaks into `content` so that no line of `text`'s layout begins
  // with a character of WARPS: the character before such a mark moves down with it. English
  // content comes back untouched. `text` is left showing the content answered.
  static std::string FixJaPeriodNewLine(std::string content, Engine::Text& text);
};

}  // namespace Karv
