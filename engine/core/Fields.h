// The editor values a component declares: each field once, with its name in scene files, the member
// that holds it and (through the member's type) its kind. Reading a scene file, copying a component
// and printing its values all walk this one list, so they cannot drift apart.
//
//   void Button::DescribeFields(Fields& f) {
//     f.Add("interactable", interactable).Add("normal-color", normalColor).Add("on-click", onClick);
//   }
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace Engine {

class Component;
class SceneObject;
class Properties;

// An object named in a scene file by a path relative to the component's object ("Label",
// "../Door", "../../Shelf/Box") or, with a leading '/', from a root of its scene ("/Canvas/Stage").
// The path is what is kept and copied; the object is found once the whole tree is built, so a copy
// of a template finds the objects of the copy.
class ObjectRef {
 public:
  ObjectRef() = default;
  explicit ObjectRef(std::string path) : path(std::move(path)) {}

  const std::string& Path() const { return path; }
  void SetPath(std::string value);
  bool Empty() const { return path.empty(); }
  // The object found by the last Resolve; nullptr when empty, not found, or destroyed since.
  SceneObject* Get() const;

  // Looks the path up from `from`. `outside` stands for the parent of `from`'s root while the tree
  // is still detached (a copy about to be placed), so that ".." can climb out of it. A leading '/'
  // starts at a root of the scene (or of the detached tree, or of `outside`'s tree).
  bool Resolve(const SceneObject& from, const SceneObject* outside = nullptr);
  // The same lookup without keeping the result.
  static SceneObject* Find(const std::string& path, const SceneObject& from, const SceneObject* outside = nullptr);

 private:
  std::string path;
  Handle<SceneObject> target;
};

// A template file ("templates/Slot.xml"); copies are made through Templates with its path.
class TemplateRef {
 public:
  TemplateRef() = default;
  explicit TemplateRef(std::string path) : path(std::move(path)) {}
  const std::string& Path() const { return path; }
  bool Empty() const { return path.empty(); }
  bool operator==(const TemplateRef&) const = default;

 private:
  std::string path;
};

// One entry of a list that mixes pictures ("art/file.svg#Id") and templates ("templates/X.xml").
class AssetRef {
 public:
  AssetRef() = default;
  explicit AssetRef(std::string path) : path(std::move(path)) {}
  const std::string& Path() const { return path; }
  bool IsTemplate() const;  // a ".xml" file
  bool IsPicture() const;   // an ".svg" file, whole or one element
  bool operator==(const AssetRef&) const = default;

 private:
  std::string path;
};

// An operation named in a scene file, "Class.Action": the action registered under that name for that
// component class (Actions), called on the nearest such component of the object or its ancestors.
class ActionRef {
 public:
  ActionRef() = default;
  explicit ActionRef(std::string spec) : spec(std::move(spec)) {}
  const std::string& Spec() const { return spec; }
  void SetSpec(std::string value);
  bool Empty() const { return spec.empty(); }
  // Found a component to call.
  bool Bound() const { return target.Get() != nullptr; }
  // Calls the action if its component is still there; false otherwise.
  bool Invoke() const;

  // Finds the component from `from` upwards; false with `error` set when the class, the action or
  // the component is missing.
  bool Resolve(SceneObject& from, std::string& error);

 private:
  std::string spec;
  Handle<Component> target;
  std::function<void(Component&)> call;
};

// A field of an enumeration: its value as an index into names written in scene files.
struct EnumField {
  std::function<int()> get;
  std::function<void(int)> set;
  std::vector<std::pair<std::string, int>> names;  // the first name of a value is the one written
};

// Material parameters and the like: every attribute starting with `prefix` is one entry.
struct PrefixedFloats {
  std::map<std::string, float>* values;
  std::string prefix;
};

using FieldRef = std::variant<std::string*, float*, int*, bool*, Color*, Vector2*, std::vector<std::string>*,
                              std::vector<float>*, std::vector<Color>*, std::vector<bool>*, std::vector<Vector2>*,
                              ObjectRef*, TemplateRef*, std::vector<AssetRef>*, ActionRef*, EnumField, PrefixedFloats>;

// Sees each declared field in turn.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Visit(const std::string& name, const FieldRef& field) = 0;
};

// The builder a component's DescribeFields declares its fields with.
class Fields {
 public:
  explicit Fields(FieldVisitor& visitor) : visitor(visitor) {}

  template <class T>
  Fields& Add(const std::string& name, T& member) {
    visitor.Visit(name, FieldRef(&member));
    return *this;
  }
  template <class E>
  Fields& Enum(const std::string& name, E& member, std::initializer_list<std::pair<const char*, E>> names) {
    return Enum<E, std::initializer_list<std::pair<const char*, E>>>(name, member, names);
  }
  // `names`: any list of (name, value) pairs, for a table several classes share.
  template <class E, class Names>
  Fields& Enum(const std::string& name, E& member, const Names& names) {
    EnumField f;
    f.get = [&member] { return static_cast<int>(member); };
    f.set = [&member](int v) { member = static_cast<E>(v); };
    for (const auto& [text, value] : names) f.names.emplace_back(text, static_cast<int>(value));
    visitor.Visit(name, f);
    return *this;
  }
  Fields& Prefixed(const std::string& prefix, std::map<std::string, float>& member) {
    visitor.Visit(prefix + "*", PrefixedFloats{&member, prefix});
    return *this;
  }

 private:
  FieldVisitor& visitor;
};

// Calls `visit` for every declared field of `component`.
void ForEachField(const Component& component, const std::function<void(const std::string&, const FieldRef&)>& visit);

// Sets the declared fields from editor values (absent ones keep their value; a bad one is logged with
// the file and line and keeps its value too).
void ReadFields(Component& component, const Properties& values);
// Gives `target` (a component of the same class) the values of every declared field of `source`.
// References keep their path and are found again for the copy.
void CopyFields(const Component& source, Component& target);
// A field's value as a scene file writes it.
std::string FieldText(const FieldRef& field);

}  // namespace Engine
