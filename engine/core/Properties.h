// Editor values of a component: the attributes of its element in a scene or template file, kept as
// text and read with typed getters. A value that does not parse is logged with the file and line.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class Properties {
 public:
  Properties() = default;
  Properties(std::string file, int line) : file(std::move(file)), line(line) {}

  void Set(const std::string& key, const std::string& value) { values[key] = value; }
  bool Has(const std::string& key) const { return values.count(key) != 0; }
  const std::map<std::string, std::string>& All() const { return values; }

  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  float GetFloat(const std::string& key, float fallback = 0) const;
  int GetInt(const std::string& key, int fallback = 0) const;
  bool GetBool(const std::string& key, bool fallback = false) const;
  Color GetColor(const std::string& key, Color fallback = Color()) const;
  // "x,y" (or "x y")
  Vector2 GetVector2(const std::string& key, Vector2 fallback = Vector2()) const;
  // A list separated by ';' (items trimmed, empty items dropped)
  std::vector<std::string> GetList(const std::string& key) const;
  std::vector<float> GetFloatList(const std::string& key) const;
  // Lists separated by ';' like GetList; an item that does not parse is logged and dropped.
  std::vector<Color> GetColorList(const std::string& key) const;
  std::vector<bool> GetBoolList(const std::string& key) const;

  // Logs that the value of `key` is not `what` ("a colour"), with the file and line.
  void Reject(const std::string& key, const std::string& what) const;

  // "file:line" of the element these values came from ("" for values made in code).
  std::string Where() const;
  const std::string& File() const { return file; }
  int Line() const { return line; }

 private:
  std::map<std::string, std::string> values;
  std::string file;
  int line = 0;
};

}  // namespace Engine
