/*
 * Turns the text of a statistics answer into two range-checked counters, or into a message saying
 * why it cannot.
 */
#include "karv/network/Stat.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace Karv {

namespace {

// One counter of the answer into `value`; a missing one leaves it 0.
bool ReadCounter(const nlohmann::json& object, const char* name, std::int32_t& value, std::string& error) {
  auto member = object.find(name);
  if (member == object.end()) return true;
  const bool isInteger = member->is_number_integer();
  // The JSON library keeps non-negative integers as unsigned and negative ones as signed, so each
  // kind is compared in its own type. 2147483647 is accepted; 2147483648 falls through to the
  // error, as do 1.5, "5" and null.
  if (isInteger && member->is_number_unsigned()) {
    auto number = member->get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
      value = static_cast<std::int32_t>(number);
      return true;
    }
  } else if (isInteger) {
    auto number = member->get<std::int64_t>();
    if (number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max()) {
      value = static_cast<std::int32_t>(number);
      return true;
    }
  }
  error = std::string("\"") + name + "\" is not a 32-bit integer: " + member->dump();
  return false;
}

}  // namespace

bool Stat::FromJson(const std::string& text, Stat& out, std::string& error) {
  // With exceptions turned off, bad text gives a discarded value instead of a throw.
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    error = "not JSON";
    return false;
  }
  if (!json.is_object()) {
    error = "not a JSON object";
    return false;
  }
  // Filled apart from `out`, so that {"play": 3, "complete": "x"} does not leave the caller with
  // half an answer.
  Stat read;
  if (!ReadCounter(json, "play", read.play, error) || !ReadCounter(json, "complete", read.complete, error))
    return false;
  out = read;
  return true;
}

}  // namespace Karv
