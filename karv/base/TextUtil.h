// Text helpers: identifier texts, from which message keys are derived, and message formatting.
#pragma once

#include <string>
#include <vector>

namespace Karv {

class TextUtil {
 public:
  // "DrawerKeyStained" -> "drawer_key_stained": an underscore between a lower-case letter or digit
  // and the capital after it, then everything in lower case. A run of capitals stays together
  // ("ABCDef" -> "abcdef").
  static std::string GetSnakeCase(const std::string& str);
  // Composite formatting: "{n}" takes the n-th value ("{n,width}" pads it), "{{" and "}}" are
  // braces. A placeholder without a value or a stray brace leaves the text unformatted (and logs).
  static std::string Format(const std::string& text, const std::vector<std::string>& values);
};

}  // namespace Karv
