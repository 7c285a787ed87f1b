/*
 * Reads a settings record from JSON text into a caller's object. Parsing comes first, then each
 * member is checked for its type and stored, and the first failure ends the reading with a message
 * that starts with the source name. Members absent from the text leave their fields as the caller
 * had them.
 */
#include "karv/utils/KarvSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Karv {

namespace {

using Json = nlohmann::json;

// Counts the line of a byte offset, so that a parse error names the line an author can go to.
std::size_t LineOf(const std::string& text, std::size_t offset) {
  std::size_t line = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i)
    if (text[i] == '\n') ++line;
  return line;
}

// Accepts either the index or the exact, case-sensitive name: with two names, 1 and the second
// name give the same value. On failure `out` is untouched.
template <class E>
bool ReadEnum(const Json& value, const char* const* names, int count, E& out) {
  if (value.is_number_integer()) {
    const auto n = value.get<long long>();
    // Checked while still a long long, so a huge number cannot wrap into the valid range in the
    // cast.
    if (n < 0 || n >= count) return false;
    out = static_cast<E>(n);
    return true;
  }
  if (!value.is_string()) return false;
  const std::string name = value.get<std::string>();
  for (int i = 0; i < count; ++i)
    if (name == names[i]) {
      out = static_cast<E>(i);
      return true;
    }
  return false;
}

}  // namespace

bool KarvSettings::FromJson(const std::string& text, const std::string& source, KarvSettings& out,
                            std::string& error) {
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::parse_error& e) {
    error = source + ":" + std::to_string(LineOf(text, e.byte == 0 ? 0 : e.byte - 1)) + ": " + e.what();
    return false;
  }
  if (!root.is_object()) {
    error = source + ": the settings record must be a JSON object";
    return false;
  }
  static const char* const ADJUST_NAMES[] = {"WebGL", "Mobile"};
  static const char* const BUILD_NAMES[] = {"Tessaly", "Crazygames"};
  // Returns false so that a caller can report and leave in one statement. Fields stored before the
  // bad member keep their new values.
  auto wrong = [&](const std::string& member, const char* expected) {
    error = source + ": member \"" + member + "\" must be " + expected;
    return false;
  };
  for (const auto& [member, value] : root.items()) {
    if (member == "editorAdjustType") {
      if (!ReadEnum(value, ADJUST_NAMES, 2, out.editorAdjustType)) return wrong(member, "\"WebGL\" or \"Mobile\"");
    } else if (member == "webGLBuildMode") {
      if (!ReadEnum(value, BUILD_NAMES, 2, out.webGLBuildMode)) return wrong(member, "\"Tessaly\" or \"Crazygames\"");
    } else if (member == "host" || member == "id" || member == "appStoreId") {
      if (!value.is_string()) return wrong(member, "a text");
      std::string& field = member == "host" ? out.host : member == "id" ? out.id : out.appStoreId;
      field = value.get<std::string>();
    } else if (member == "attDialog" || member == "testMode" || member == "skipAdMode") {
      if (!value.is_boolean()) return wrong(member, "true or false");
      bool& field = member == "attDialog" ? out.attDialog : member == "testMode" ? out.testMode : out.skipAdMode;
      field = value.get<bool>();
    } else {
      // Probably a misspelt switch: worth saying, not worth losing the rest of the record over.
      Engine::Log::Warning(source + ": unknown member \"" + member + "\" ignored");
    }
  }
  return true;
}

}  // namespace Karv
