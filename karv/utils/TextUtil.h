// Helpers for identifier texts, from which message keys are derived.
#pragma once

#include <string>

namespace Karv {

class TextUtil {
 public:
  // "DrawerKeyStained" -> "drawer_key_stained": an underscore between a lower-case letter or digit
  // and the capital after it, then everything in lower case. A run of capitals stays together
  // ("ABCDef" -> "abcdef").
  static std::string GetSnakeCase(const std::string& str);
};

}  // namespace Karv
