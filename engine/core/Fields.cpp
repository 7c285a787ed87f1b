/*
 * Turns the field list a component declares into reading from editor values, copying to another
 * component and printing as text. Reading and copying run DescribeFields with a visitor behind a
 * Fields builder, and the work for each field is chosen by the type its FieldRef holds. References
 * are stored as text first: setting a path or spec drops the earlier target, so Resolve has to run
 * afterwards before Get or Invoke can reach anything.
 */
#include "engine/core/Fields.h"

#include <cstdio>
#include <type_traits>

#include "engine/core/Actions.h"
#include "engine/core/Component.h"
#include "engine/core/Properties.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Engine {

namespace {

// Merges several lambdas into one callable, so that std::visit picks the one for the held type. A
// kind of field that no lambda accepts then fails to compile instead of being skipped.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The root named `name` among the roots `from` can see: its scene's, or its own detached tree's.
const SceneObject* FindRoot(const std::string& name, const SceneObject& from, const SceneObject* outside) {
  const SceneObject* top = &from;
  while (top->Parent()) top = top->Parent();
  // A detached copy has no scene of its own yet, so the search moves to the tree it is about to be
  // placed in.
  if (outside) {
    const SceneObject* o = outside;
    while (o->Parent()) o = o->Parent();
    top = o;
  }
  if (Scene* scene = top->GetScene()) {
    for (const auto& r : scene->Roots())
      if (r->Name() == name) return r.get();
    return nullptr;
  }
  // A tree outside a scene has just one root, so its top either carries the name or nothing does.
  return top->Name() == name ? top : nullptr;
}

// Up to seven significant digits without trailing zeros: 0.1f prints as "0.1" and 2.0f as "2".
std::string NumberText(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(v));
  return buffer;
}

// The separator goes before each item but the first, so an empty list gives an empty string.
template <class T, class F>
std::string JoinText(const std::vector<T>& items, const char* separator, F text) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i ? separator : "") + text(items[i]);
  return out;
}

std::string BoolText(bool v) { return v ? "true" : "false"; }

class Reader : public FieldVisitor {
 public:
  explicit Reader(const Properties& values) : values(values) {}
  void Visit(const std::string& name, const FieldRef& field) override {
    // This kind covers many attributes and must come before the Has check, which would look for
    // one attribute named after the prefix and a star. With the prefix "p-", the attribute
    // "p-speed" sets the entry "speed"; entries no attribute names stay as they were.
    if (auto* p = std::get_if<PrefixedFloats>(&field)) {
      for (const auto& [key, text] : values.All())
        if (key.rfind(p->prefix, 0) == 0) (*p->values)[key.substr(p->prefix.size())] = values.GetFloat(key);
      return;
    }
    // The string and list getters below are given no fallback, so an absent field has to leave
    // here to keep its value.
    if (!values.Has(name)) return;
    std::visit(Overloaded{
                   [&](std::string* v) { *v = values.GetString(name); },
                   [&](float* v) { *v = values.GetFloat(name, *v); },
                   [&](int* v) { *v = values.GetInt(name, *v); },
                   [&](bool* v) { *v = values.GetBool(name, *v); },
                   [&](Color* v) { *v = values.GetColor(name, *v); },
                   [&](Vector2* v) { *v = values.GetVector2(name, *v); },
                   [&](std::vector<std::string>* v) { *v = values.GetList(name); },
                   [&](std::vector<float>* v) { *v = values.GetFloatList(name); },
                   [&](std::vector<Color>* v) { *v = values.GetColorList(name); },
                   [&](std::vector<bool>* v) { *v = values.GetBoolList(name); },
                   [&](std::vector<Vector2>* v) {
                     std::vector<float> xy = values.GetFloatList(name);
                     // Checked before the list is cleared, so an odd count leaves the old points
                     // in place. The numbers 0, 0, 10, 5 become the points (0,0) and (10,5).
                     if (xy.size() % 2) return values.Reject(name, "a list of x,y pairs");
                     v->clear();
                     for (size_t i = 0; i + 1 < xy.size(); i += 2) v->push_back({xy[i], xy[i + 1]});
                   },
                   [&](ObjectRef* v) { v->SetPath(values.GetString(name)); },
                   [&](TemplateRef* v) {
                     std::string path = values.GetString(name);
                     // An empty path is accepted and clears the reference.
                     if (path.empty() || EndsWith(path, ".xml")) *v = TemplateRef(path);
                     else values.Reject(name, "a template file (\"templates/Name.xml\")");
                   },
                   [&](std::vector<AssetRef>* v) {
                     // Items are judged one by one: a bad one is reported and left out, while the
                     // others still replace the former list.
                     v->clear();
                     for (const std::string& item : values.GetList(name)) {
                       AssetRef a(item);
                       if (a.IsPicture() || a.IsTemplate()) v->push_back(a);
                       else
                         values.Reject(
                             name,
                             "a list of pictures (\"art/file.svg#Id\") and templates (\"templates/Name.xml\"): \"" +
                                 item + "\" is neither");
                     }
                   },
                   [&](ActionRef* v) {
                     std::string spec = values.GetString(name);
                     size_t dot = spec.rfind('.');
                     // An empty spec clears the action. Otherwise the last dot needs text on both
                     // sides: "Door.Open" has it at index 4 of 9 characters and passes, while
                     // ".Open" and "Door." are rejected.
                     if (spec.empty() || (dot != std::string::npos && dot > 0 && dot + 1 < spec.size()))
                       v->SetSpec(spec);
                     else values.Reject(name, "an action \"Class.Action\"");
                   },
                   [&](const EnumField& e) {
                     std::string text = values.GetString(name);
                     // The label must match exactly. Without a match the member is not touched,
                     // and the message lists the accepted names.
                     for (const auto& [label, value] : e.names)
                       if (label == text) return e.set(value);
                     std::string known;
                     for (const auto& n : e.names) known += (known.empty() ? "" : ", ") + n.first;
                     values.Reject(name, "one of " + known);
                   },
                   [](const PrefixedFloats&) {},
               },
               field);
  }

 private:
  // Held by reference, so the Properties must outlive the reader.
  const Properties& values;
};

// Collects the fields of one component in order, to be paired with those of another.
class Collector : public FieldVisitor {
 public:
  // These point into the described component, so they are usable only while it lives.
  std::vector<FieldRef> fields;
  void Visit(const std::string&, const FieldRef& field) override { fields.push_back(field); }
};

void CopyValue(const FieldRef& from, const FieldRef& to) {
  std::visit(
      [&](const auto& source) {
        using T = std::decay_t<decltype(source)>;
        const T* target = std::get_if<T>(&to);
        // A pair whose kinds differ is skipped, and the target keeps its value.
        if (!target) return;
        // Assigning the EnumField itself would only swap its accessors, so the value goes through
        // get and set. Prefixed entries are replaced as a whole map, which drops those only the
        // target had. For object and action references just the text is copied; a copied handle
        // would still point to what the source had found.
        if constexpr (std::is_same_v<T, EnumField>) target->set(source.get());
        else if constexpr (std::is_same_v<T, PrefixedFloats>) *target->values = *source.values;
        else if constexpr (std::is_same_v<T, ObjectRef*>) (*target)->SetPath(source->Path());
        else if constexpr (std::is_same_v<T, ActionRef*>) (*target)->SetSpec(source->Spec());
        else **target = *source;
      },
      from);
}

}  // namespace

void ObjectRef::SetPath(std::string value) {
  path = std::move(value);
  // Without this, Get would go on answering the object of the former path until the next Resolve.
  target.Reset();
}

SceneObject* ObjectRef::Get() const { return target.Get(); }

SceneObject* ObjectRef::Find(const std::string& path, const SceneObject& from, const SceneObject* outside) {
  if (path.empty()) return nullptr;
  const SceneObject* o = &from;
  size_t start = 0;
  // For "/Canvas/Stage", `end` is 7, the root looked for is "Canvas" and the walk goes on at 8
  // with "Stage". For "/Canvas" alone, `start` lands past the end, so the loop is skipped and the
  // root itself is the answer.
  if (path[0] == '/') {
    size_t end = path.find('/', 1);
    if (end == std::string::npos) end = path.size();
    o = FindRoot(path.substr(1, end - 1), from, outside);
    start = end + 1;
  }
  const SceneObject* top = &from;
  while (top->Parent()) top = top->Parent();
  while (o && start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    start = end + 1;
    // Empty and "." parts stay on the same object, so a doubled or trailing slash does no harm.
    if (part.empty() || part == ".") continue;
    // Only the root of `from`'s own tree continues into `outside`. Going above any other root
    // gives nullptr, which ends the loop and makes the whole lookup fail.
    if (part == "..") o = o->Parent() ? o->Parent() : (o == top ? outside : nullptr);
    else o = o->Find(part);
  }
  return const_cast<SceneObject*>(o);
}

bool ObjectRef::Resolve(const SceneObject& from, const SceneObject* outside) {
  // A failed lookup stores nullptr, so a target found earlier does not survive it.
  target = Find(path, from, outside);
  return target.Get() != nullptr;
}

bool AssetRef::IsTemplate() const { return EndsWith(path, ".xml"); }

bool AssetRef::IsPicture() const {
  // Drops the element name: "art/file.svg#Id" is tested as "art/file.svg". Without a '#', find
  // answers npos and substr keeps the whole path.
  std::string file = path.substr(0, path.find('#'));
  return EndsWith(file, ".svg");
}

void ActionRef::SetSpec(std::string value) {
  spec = std::move(value);
  target.Reset();
  call = nullptr;
}

bool ActionRef::Invoke() const {
  Component* c = target.Get();
  // The target reads empty before a successful Resolve and again once the component is destroyed.
  if (!c || !call) return false;
  call(*c);
  return true;
}

bool ActionRef::Resolve(SceneObject& from, std::string& error) {
  // Cleared first, so that each failing return below leaves the action unbound.
  target.Reset();
  call = nullptr;
  size_t dot = spec.rfind('.');
  // "Door.Open" splits into "Door" and "Open". Without a dot the class name is empty and the whole
  // spec is taken as the action.
  std::string className = spec.substr(0, dot == std::string::npos ? 0 : dot);
  std::string action = dot == std::string::npos ? spec : spec.substr(dot + 1);
  const Actions::Entry* entry = Actions::Find(className, action, error);
  if (!entry) return false;
  // The nearest object wins, and on one object the first matching component in its list.
  for (SceneObject* o = &from; o; o = o->Parent())
    for (const auto& c : o->Components())
      if (entry->matches(*c)) {
        target = c.get();
        call = entry->call;
        return true;
      }
  error = "no " + className + " on " + from.Path() + " or its ancestors for the action " + spec;
  return false;
}

void ForEachField(const Component& component, const std::function<void(const std::string&, const FieldRef&)>& visit) {
  // Adapts the callback to the visitor interface. Holding it by reference is enough, because the
  // walk ends before this function returns.
  struct Forward : FieldVisitor {
    const std::function<void(const std::string&, const FieldRef&)>& visit;
    explicit Forward(const std::function<void(const std::string&, const FieldRef&)>& v) : visit(v) {}
    void Visit(const std::string& name, const FieldRef& field) override { visit(name, field); }
  } forward(visit);
  Fields fields(forward);
  // Describing hands out the members; walking them here only reads unless the caller writes.
  const_cast<Component&>(component).DescribeFields(fields);
}

void ReadFields(Component& component, const Properties& values) {
  Reader reader(values);
  Fields fields(reader);
  component.DescribeFields(fields);
}

void CopyFields(const Component& source, Component& target) {
  Collector from, to;
  Fields sourceFields(from), targetFields(to);
  const_cast<Component&>(source).DescribeFields(sourceFields);
  target.DescribeFields(targetFields);
  // Fields are paired by position, not by name, so both components must declare the same fields in
  // the same order. If one list is longer, its extra fields are left alone.
  for (size_t i = 0; i < from.fields.size() && i < to.fields.size(); ++i) CopyValue(from.fields[i], to.fields[i]);
}

std::string FieldText(const FieldRef& field) {
  return std::visit(
      Overloaded{
          [](std::string* v) { return *v; },
          [](float* v) { return NumberText(*v); },
          [](int* v) { return std::to_string(*v); },
          [](bool* v) { return BoolText(*v); },
          [](Color* v) { return v->ToHex(); },
          [](Vector2* v) { return NumberText(v->x) + "," + NumberText(v->y); },
          [](std::vector<std::string>* v) { return JoinText(*v, "; ", [](const std::string& s) { return s; }); },
          [](std::vector<float>* v) { return JoinText(*v, " ", NumberText); },
          [](std::vector<Color>* v) { return JoinText(*v, "; ", [](const Color& c) { return c.ToHex(); }); },
          [](std::vector<bool>* v) { return JoinText(*v, "; ", [](bool b) { return BoolText(b); }); },
          [](std::vector<Vector2>* v) {
            return JoinText(*v, " ", [](const Vector2& p) { return NumberText(p.x) + "," + NumberText(p.y); });
          },
          [](ObjectRef* v) { return v->Path(); },
          [](TemplateRef* v) { return v->Path(); },
          [](std::vector<AssetRef>* v) { return JoinText(*v, "; ", [](const AssetRef& a) { return a.Path(); }); },
          [](ActionRef* v) { return v->Spec(); },
          [](const EnumField& e) {
            // The first label with the value is written; a value without a label is written as its
            // number.
            int value = e.get();
            for (const auto& [label, v] : e.names)
              if (v == value) return label;
            return std::to_string(value);
          },
          [](const PrefixedFloats& p) {
            // With the prefix "p-", the entries speed 1 and width 2 give "p-speed=1 p-width=2", in
            // the map's key order.
            std::string out;
            for (const auto& [key, value] : *p.values)
              out += (out.empty() ? "" : " ") + p.prefix + key + "=" + NumberText(value);
            return out;
          },
      },
      field);
}

}  // namespace Engine
