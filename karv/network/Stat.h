// The statistics server's counters of one game, as it answers them: {"play": 200, "complete": 50}.
#pragma once

#include <cstdint>
#include <string>

namespace Karv {

struct Stat {
  std::int32_t play = 0;      // games started
  std::int32_t complete = 0;  // escapes

  // Reads a JSON object: a missing counter reads as 0 and other members are ignored. Text that is
  // not a JSON object, or a counter that is not an integer within 32 bits, answers false with
  // `error` saying what was wrong (`out` is then left as it was).
  static bool FromJson(const std::string& text, Stat& out, std::string& error);
};

}  // namespace Karv
