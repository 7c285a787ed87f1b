/*
 * Turns the JSON text of a settings record into field values, writing over the record the caller
 * passes in. Fields the text does not name keep what they held, which is how a second text can be
 * laid over a first. A syntax error or a root that is no object returns before `out` is touched,
 * while a member of the wrong kind is noted and reading goes on. Line numbers for messages come
 * from a separate scan of the raw text, made only when the first message needs one.
 */
#include "karv/settings/KarvSettings.h"

#include <cctype>
#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"

namespace Karv {

namespace {

using Json = nlohmann::json;

// The line of the last occurrence of each top-level member (the one the reader keeps), found in one
// pass; a name written with escapes is not told. The JSON reader forgets positions once it has parsed.
std::map<std::string, int> LinesOfMembers(const std::string& text) {
  std::map<std::string, int> lines;
  int line = 1;
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      --depth;
    } else if (c == '"') {
      const std::size_t start = i + 1;
      const int startLine = line;
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\') ++i;
        else if (text[i] == '\n') ++line;
      }
      // Only depth 1 holds the record's own members; names inside nested objects or arrays are
      // passed over. An unterminated string ends the scan here.
      if (depth != 1 || i >= text.size()) continue;
      std::size_t next = i + 1;
      while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next]))) ++next;
      // The colon tells a name from a text value. With "{", a line break and "\"id\": 5", the
      // entry is id -> 2.
      if (next < text.size() && text[next] == ':') lines[text.substr(start, i - start)] = startLine;
    }
  }
  return lines;
}

// `names` must stand in the order of the enumeration's values, because the index found is cast to
// E. With {"WebGL", "Mobile"}, both "Mobile" and 1 give value 1; 2, -1, 1.0 and "mobile" are
// refused and leave `out` as it was.
template <class E>
bool ReadEnum(const Json& value, const char* const* names, int count, E& out) {
  if (value.is_number_integer()) {
    const auto n = value.get<long long>();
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

// The pointer leads into `record` itself, so writing through it sets the field. nullptr means no
// text field has that name, and FromJson then tries the switches.
std::string* TextMember(KarvSettings& record, const std::string& member) {
  const std::pair<const char*, std::string KarvSettings::*> members[] = {
      {"host", &KarvSettings::host},
      {"id", &KarvSettings::id},
      {"appStoreId", &KarvSettings::appStoreId},
      {"privacyPolicyUrl", &KarvSettings::privacyPolicyUrl},
      {"appStoreUrl", &KarvSettings::appStoreUrl},
      {"storePageUrl", &KarvSettings::storePageUrl},
      {"developerPageUrl", &KarvSettings::developerPageUrl},
      {"twitterUrl", &KarvSettings::twitterUrl},
      {"lineUrl", &KarvSettings::lineUrl},
  };
  for (const auto& [name, field] : members)
    if (member == name) return &(record.*field);
  return nullptr;
}

}  // namespace

bool KarvSettings::FromJson(const std::string& text, const std::string& source, KarvSettings& out, std::string& error) {
  Json root;
  int line = 0;
  std::string why;
  if (!Engine::ReadJson(text, root, line, why)) {
    error = source + ":" + std::to_string(line) + ": " + why;
    return false;
  }
  if (!root.is_object()) {
    error = source + ": the settings record must be a JSON object";
    return false;
  }
  static const char* const ADJUST_NAMES[] = {"WebGL", "Mobile"};
  static const char* const BUILD_NAMES[] = {"Tessaly", "Crazygames"};
  std::map<std::string, int> memberLines;
  bool linesFound = false;
  auto at = [&](const std::string& member) {
    if (!linesFound) memberLines = LinesOfMembers(text);
    linesFound = true;
    auto it = memberLines.find(member);
    return it != memberLines.end() ? source + ":" + std::to_string(it->second) : source;
  };
  // A member of the wrong kind keeps its new-record value; the others are still read, so that one
  // slip does not cost the whole record.
  bool ok = true;
  // `ok` is read before it is cleared, so the first complaint gets no "; " in front. Text is
  // appended to `error`, so the caller should pass it in empty.
  auto wrong = [&](const std::string& member, const char* expected) {
    error += (ok ? "" : "; ") + at(member) + ": member \"" + member + "\" must be " + expected;
    ok = false;
  };
  // nlohmann's default object is sorted by name, so complaints come in alphabetical order, not in
  // the order of the text.
  for (const auto& [member, value] : root.items()) {
    if (member == "editorAdjustType") {
      if (!ReadEnum(value, ADJUST_NAMES, 2, out.editorAdjustType)) wrong(member, "\"WebGL\" or \"Mobile\"");
    } else if (member == "webGLBuildMode") {
      if (!ReadEnum(value, BUILD_NAMES, 2, out.webGLBuildMode)) wrong(member, "\"Tessaly\" or \"Crazygames\"");
    } else if (std::string* field = TextMember(out, member)) {
      if (value.is_string()) *field = value.get<std::string>();
      else wrong(member, "a text");
    } else if (member == "attDialog" || member == "testMode" || member == "skipAdMode") {
      // The branch admits just three names, so the last choice can only be skipAdMode.
      bool& field = member == "attDialog" ? out.attDialog : member == "testMode" ? out.testMode : out.skipAdMode;
      if (value.is_boolean()) field = value.get<bool>();
      else wrong(member, "true or false");
    } else {
      // Probably a misspelt switch: worth saying, not worth losing the rest of the record over.
      Engine::Log::Warning(at(member) + ": unknown member \"" + member + "\" ignored");
    }
  }
  return ok;
}

}  // namespace Karv
