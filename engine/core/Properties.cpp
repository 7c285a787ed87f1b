/*
 * Turns attribute text into typed values. The typed single-value getters share one path: an absent
 * key gives the fallback silently, while text that is present but does not parse goes to Reject,
 * which logs it, and then gives the fallback too. The number parsers must use up the whole trimmed
 * text, so "12px" is not a number. GetList does the splitting for the colour and bool lists, which
 * drop a bad item, whereas GetFloatList gives up the whole list.
 */
#include "engine/core/Properties.h"

#include <cstdlib>
#include <sstream>

#include "engine/core/Log.h"

namespace Engine {

namespace {
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}
bool ParseFloat(const std::string& text, float& out) {
  std::string t = Trim(text);
  if (t.empty()) return false;
  char* end = nullptr;
  float v = std::strtof(t.c_str(), &end);
  // strtof converts what it can from the front and reports where it stopped, so anything left
  // before the end of the text refuses the value; `out` is written only after this check.
  if (end != t.c_str() + t.size()) return false;
  out = v;
  return true;
}
bool ParseBool(const std::string& text, bool& out) {
  std::string t = Trim(text);
  if (t == "true" || t == "1" || t == "yes") out = true;
  else if (t == "false" || t == "0" || t == "no") out = false;
  else return false;
  return true;
}
}  // namespace

std::string Properties::Where() const {
  if (file.empty()) return "";
  return file + ":" + std::to_string(line);
}

void Properties::Reject(const std::string& key, const std::string& what) const {
  std::string where = Where();
  Log::Error((where.empty() ? "" : where + ": ") + "attribute " + key + "=\"" + GetString(key) + "\" is not " + what);
}

std::string Properties::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values.find(key);
  return it == values.end() ? fallback : it->second;
}

float Properties::GetFloat(const std::string& key, float fallback) const {
  if (!Has(key)) return fallback;
  float v;
  if (!ParseFloat(GetString(key), v)) {
    Reject(key, "a number");
    return fallback;
  }
  return v;
}

int Properties::GetInt(const std::string& key, int fallback) const {
  if (!Has(key)) return fallback;
  std::string t = Trim(GetString(key));
  char* end = nullptr;
  // Base 10 is fixed, so "010" is ten rather than octal, and "1.5" stops at the point and is
  // rejected.
  long v = std::strtol(t.c_str(), &end, 10);
  if (t.empty() || end != t.c_str() + t.size()) {
    Reject(key, "an integer");
    return fallback;
  }
  return static_cast<int>(v);
}

bool Properties::GetBool(const std::string& key, bool fallback) const {
  if (!Has(key)) return fallback;
  bool v;
  if (!ParseBool(GetString(key), v)) {
    Reject(key, "true or false");
    return fallback;
  }
  return v;
}

Color Properties::GetColor(const std::string& key, Color fallback) const {
  if (!Has(key)) return fallback;
  Color c;
  if (!Color::Parse(Trim(GetString(key)), c)) {
    Reject(key, "a colour (#rrggbb or #rrggbbaa)");
    return fallback;
  }
  return c;
}

Vector2 Properties::GetVector2(const std::string& key, Vector2 fallback) const {
  if (!Has(key)) return fallback;
  std::string t = GetString(key);
  // With commas turned into spaces, stream extraction splits "3,4", "3, 4" and "3 4" alike.
  for (char& ch : t)
    if (ch == ',') ch = ' ';
  std::istringstream in(t);
  std::string a, b, extra;
  float x, y;
  // There must be exactly two words: if a third can be read, as in "1,2,3", the value is rejected.
  if (!(in >> a >> b) || (in >> extra) || !ParseFloat(a, x) || !ParseFloat(b, y)) {
    Reject(key, "a pair of numbers \"x,y\"");
    return fallback;
  }
  return {x, y};
}

std::vector<std::string> Properties::GetList(const std::string& key) const {
  std::vector<std::string> out;
  std::string t = GetString(key);
  size_t start = 0;
  while (start <= t.size()) {
    size_t end = t.find(';', start);
    if (end == std::string::npos) end = t.size();
    std::string item = Trim(t.substr(start, end - start));
    if (!item.empty()) out.push_back(item);
    // After the last item this goes past t.size() and ends the loop. "a; ;b" gives "a" and "b",
    // and an empty text gives an empty list.
    start = end + 1;
  }
  return out;
}

std::vector<float> Properties::GetFloatList(const std::string& key) const {
  std::vector<float> out;
  std::string t = GetString(key);
  for (char& ch : t)
    if (ch == ',' || ch == ';') ch = ' ';
  std::istringstream in(t);
  std::string word;
  while (in >> word) {
    float v;
    if (!ParseFloat(word, v)) {
      Reject(key, "a list of numbers");
      // One bad word empties the result, so the caller never gets a list whose later numbers have
      // slipped into earlier positions.
      return {};
    }
    out.push_back(v);
  }
  return out;
}

std::vector<Color> Properties::GetColorList(const std::string& key) const {
  std::vector<Color> out;
  for (const std::string& item : GetList(key)) {
    Color c;
    // A dropped item moves the later ones forward, so positions in the result match those in the
    // text only when every item parses.
    if (Color::Parse(item, c)) out.push_back(c);
    else Reject(key, "a list of colours (\"#rrggbb; #rrggbb\"): \"" + item + "\" is not one");
  }
  return out;
}

std::vector<bool> Properties::GetBoolList(const std::string& key) const {
  std::vector<bool> out;
  for (const std::string& item : GetList(key)) {
    bool v;
    if (ParseBool(item, v)) out.push_back(v);
    else Reject(key, "a list of true or false (\"true; false\"): \"" + item + "\" is not one");
  }
  return out;
}

}  // namespace Engine
