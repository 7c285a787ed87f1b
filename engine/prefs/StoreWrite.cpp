#include "engine/prefs/StoreContents.h"

namespace Engine::Store {

namespace {

void AppendJsonString(std::string& out, const std::string& text) {
  static const char HEX[] = "0123456789abcdef";
  out += '"';
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += HEX[c >> 4];
          out += HEX[c & 0xF];
        } else {
          out += ch;  // texts are kept as UTF-8, which JSON carries as it is
        }
    }
  }
  out += '"';
}

}  // namespace

// Written by hand rather than through a JSON document: Save() runs after every change of the game,
// and this is several times faster. The maps are sorted, so the file is too.
std::string Serialise(const Contents& c) {
  std::string out;
  out.reserve(64 + (c.ints.size() + c.strings.size()) * 40);
  out += "{\n\"version\": 1,\n\"ints\": {";
  bool first = true;
  for (const auto& [key, value] : c.ints) {
    out += first ? "\n\t" : ",\n\t";
    first = false;
    AppendJsonString(out, key);
    out += ": ";
    out += std::to_string(value);
  }
  out += first ? "},\n\"strings\": {" : "\n},\n\"strings\": {";
  first = true;
  for (const auto& [key, value] : c.strings) {
    out += first ? "\n\t" : ",\n\t";
    first = false;
    AppendJsonString(out, key);
    out += ": ";
    AppendJsonString(out, value);
  }
  out += first ? "}\n}\n" : "\n}\n}\n";
  return out;
}

}  // namespace Engine::Store
