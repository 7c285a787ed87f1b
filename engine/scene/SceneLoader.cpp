#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/SpriteInfo.h"

namespace Engine {

namespace {

struct AnchorPreset {
  const char* name;
  Vector2 min, max;
};

// Rows top/middle/bottom, columns left/center/right, and the stretched variants of each.
const AnchorPreset ANCHOR_PRESETS[] = {
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}},
    {"middle-center", {0.5f, 0.5f}, {0.5f, 0.5f}},
    {"top", {0.5f, 1}, {0.5f, 1}},
    {"top-center", {0.5f, 1}, {0.5f, 1}},
    {"bottom", {0.5f, 0}, {0.5f, 0}},
    {"bottom-center", {0.5f, 0}, {0.5f, 0}},
    {"left", {0, 0.5f}, {0, 0.5f}},
    {"middle-left", {0, 0.5f}, {0, 0.5f}},
    {"right", {1, 0.5f}, {1, 0.5f}},
    {"middle-right", {1, 0.5f}, {1, 0.5f}},
    {"top-left", {0, 1}, {0, 1}},
    {"top-right", {1, 1}, {1, 1}},
    {"bottom-left", {0, 0}, {0, 0}},
    {"bottom-right", {1, 0}, {1, 0}},
    {"stretch", {0, 0}, {1, 1}},
    {"top-stretch", {0, 1}, {1, 1}},
    {"middle-stretch", {0, 0.5f}, {1, 0.5f}},
    {"bottom-stretch", {0, 0}, {1, 0}},
    {"stretch-left", {0, 0}, {0, 1}},
    {"stretch-center", {0.5f, 0}, {0.5f, 1}},
    {"stretch-right", {1, 0}, {1, 1}},
};

const std::set<std::string> OBJECT_ATTRIBUTES = {"name", "active", "anchor",   "anchor-min", "anchor-max", "pivot",
                                                 "pos",  "size",   "rotation", "scale",      "sprite-rect"};
const std::set<std::string> INSTANCE_ATTRIBUTES = {"template",   "name",       "active", "anchor",
                                                   "anchor-min", "anchor-max", "pivot",  "pos",
                                                   "size",       "rotation",   "scale",  "sprite-rect"};
// The attributes that place the rectangle itself; when one is given, a sprite's bounds are not used.
const char* const RECT_ATTRIBUTES[] = {"anchor", "anchor-min", "anchor-max", "pos", "size"};

// Deeper trees than this are surely a broken or hostile file; refusing them keeps the recursive
// build (and later the recursive walks of the tree) clear of the stack's end. The depth counts across
// templates: a template read for an instance starts at the instance's depth.
constexpr int MAX_DEPTH = 200;
// No scene of the game comes near this many objects; a few small template files that instance each
// other ten times over would otherwise make hundreds of millions.
constexpr std::size_t MAX_OBJECTS = 100000;

// The template files being read, outermost first, and the depth at which the innermost one starts.
struct Nesting {
  std::vector<std::string> chain;
  int depth = 0;
};
Nesting& CurrentNesting() {
  static Nesting nesting;
  return nesting;
}

std::string ChainText() {
  const auto& chain = CurrentNesting().chain;
  if (chain.empty()) return "";
  std::string out = " (through templates ";
  for (std::size_t i = 0; i < chain.size(); ++i) out += (i ? " > " : "") + chain[i];
  return out + ")";
}

// What a loaded template adds where it is instanced.
struct TemplateSize {
  int height = 0;  // levels of objects, the template's own object counted
  std::size_t objects = 0;
};
const TemplateSize* SizeOfTemplate(const std::string& relativePath);

class Builder {
 public:
  Builder(std::string file, const std::string& text) : file(std::move(file)), base(CurrentNesting().depth) {
    lineStarts.push_back(0);
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') lineStarts.push_back(i + 1);
  }

  int LineOf(ptrdiff_t offset) const {
    if (offset < 0) return 1;
    auto it = std::upper_bound(lineStarts.begin(), lineStarts.end(), static_cast<size_t>(offset));
    return static_cast<int>(it - lineStarts.begin());
  }
  int LineOf(const pugi::xml_node& node) const { return LineOf(node.offset_debug()); }
  std::string Where(const pugi::xml_node& node) const { return file + ":" + std::to_string(LineOf(node)); }

  // Parses the text; a damaged document is reported and what was read before the damage is kept.
  bool Parse(pugi::xml_document& doc, const std::string& text) {
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
      Log::Error(file + ":" + std::to_string(LineOf(result.offset)) + ": malformed XML: " + result.description());
      return false;
    }
    return true;
  }

  std::unique_ptr<SceneObject> BuildObject(const pugi::xml_node& el) {
    if (!TakeFromBudget(1, el, "")) return nullptr;
    auto object = std::make_unique<SceneObject>(el.attribute("name") ? el.attribute("name").value() : "Object");
    Properties attrs = Attributes(el);
    WarnUnknownAttributes(el, OBJECT_ATTRIBUTES);
    object->SetActive(attrs.GetBool("active", true));
    ApplyLayout(*object, attrs, el);
    BuildChildren(*object, el);
    ApplySpriteRect(*object, attrs, el);
    return object;
  }

  std::unique_ptr<SceneObject> BuildInstance(const pugi::xml_node& el) {
    std::string path = el.attribute("template").value();
    if (path.empty()) {
      Log::Error(Where(el) + ": <instance> needs a template=\"templates/File.xml\" attribute");
      return nullptr;
    }
    if (budgetSpent) return nullptr;
    const auto& chain = CurrentNesting().chain;
    if (std::find(chain.begin(), chain.end(), path) != chain.end()) {
      Log::Error(Where(el) + ": template " + path + " includes itself");
      return nullptr;
    }
    const int here = base + depth;
    const int outer = std::exchange(CurrentNesting().depth, here);
    const SceneObject* original = Templates::Get(path);
    CurrentNesting().depth = outer;
    if (!original) {
      Log::Error(Where(el) + ": template " + path + " could not be loaded");
      return nullptr;
    }
    const TemplateSize* size = SizeOfTemplate(path);
    if (size && here + size->height > MAX_DEPTH) {
      Log::Error(Where(el) + ": template " + path + " would nest objects deeper than " + std::to_string(MAX_DEPTH) +
                 " levels" + ChainText() + "; it is left out");
      return nullptr;
    }
    if (size && !TakeFromBudget(size->objects, el, path)) return nullptr;
    std::unique_ptr<SceneObject> copy = original->Clone();
    Properties attrs = Attributes(el);
    WarnUnknownAttributes(el, INSTANCE_ATTRIBUTES);
    if (attrs.Has("name")) copy->SetName(attrs.GetString("name"));
    if (attrs.Has("active")) copy->SetActive(attrs.GetBool("active", copy->ActiveSelf()));
    ApplyLayout(*copy, attrs, el);
    BuildChildren(*copy, el, true);
    ApplySpriteRect(*copy, attrs, el, false);
    return copy;
  }

  // <into path="Stage/RoomView" before="CloseButton">: objects added deeper inside a template's copy,
  // before the named child of that place (at its end without `before`).
  void BuildInto(SceneObject& copy, const pugi::xml_node& el) {
    const std::string path = el.attribute("path").value();
    SceneObject* place = path.empty() ? nullptr : copy.Find(path);
    if (!place) {
      Log::Error(Where(el) + ": <into> names no object of the template's copy (path=\"" + path + "\")");
      return;
    }
    const std::string before = el.attribute("before").value();
    SceneObject* next = before.empty() ? nullptr : place->Find(before);
    if (!before.empty() && (!next || next->Parent() != place))
      Log::Error(Where(el) + ": <into> before=\"" + before + "\" is not a child of " + path);
    int index = next && next->Parent() == place ? next->SiblingIndex() : -1;
    // The objects sit as deep as the path leads, and count so against the nesting limit.
    const int levels = static_cast<int>(std::count(path.begin(), path.end(), '/')) + 1;
    depth += levels;
    for (pugi::xml_node child : el.children()) {
      if (child.type() != pugi::node_element) continue;
      const std::string tag = child.name();
      std::unique_ptr<SceneObject> built = tag == "object"     ? BuildObject(child)
                                           : tag == "instance" ? BuildInstance(child)
                                                               : nullptr;
      if (tag != "object" && tag != "instance")
        Log::Error(Where(child) + ": <into> holds objects and instances only, not <" + tag + ">");
      if (!built) continue;
      place->AdoptChild(std::move(built), index);
      if (index >= 0) ++index;
    }
    depth -= levels;
  }

  void BuildChildren(SceneObject& object, const pugi::xml_node& el, bool templateCopy = false) {
    if (base + ++depth > MAX_DEPTH) {
      Log::Error(Where(el) + ": objects nested deeper than " + std::to_string(MAX_DEPTH) + " levels are left out" +
                 ChainText());
      --depth;
      return;
    }
    for (pugi::xml_node child : el.children()) {
      if (child.type() != pugi::node_element) continue;
      std::string tag = child.name();
      if (tag == "object") {
        object.AdoptChild(BuildObject(child));
      } else if (tag == "instance") {
        if (auto copy = BuildInstance(child)) object.AdoptChild(std::move(copy));
      } else if (tag == "into" && templateCopy) {
        BuildInto(object, child);
      } else {
        AddComponent(object, child);
      }
    }
    --depth;
  }

  void AddComponent(SceneObject& object, const pugi::xml_node& el) {
    std::string className = el.name();
    std::unique_ptr<Component> component = ComponentRegistry::Create(className);
    if (!component) {
      Log::Error(Where(el) + ": unknown component class " + className + " (" + object.Name() + " is kept without it)");
      return;
    }
    Properties values = Attributes(el);
    // Long texts (rich-text tags included) read better as the element's content than as an attribute.
    // Plain text loses the indentation around it; CDATA is taken exactly as written.
    std::string content;
    for (pugi::xml_node n : el.children()) {
      if (n.type() == pugi::node_cdata) {
        content += n.value();
      } else if (n.type() == pugi::node_pcdata) {
        std::string t = n.value();
        size_t b = t.find_first_not_of(" \t\r\n"), e = t.find_last_not_of(" \t\r\n");
        if (b != std::string::npos) content += t.substr(b, e - b + 1);
      }
    }
    if (!content.empty() && !values.Has("text")) values.Set("text", content);
    for (pugi::xml_node n : el.children())
      if (n.type() == pugi::node_element)
        Log::Warning(Where(n) + ": <" + n.name() + "> inside component " + className + " is ignored");
    object.AddComponent(std::move(component), className, &values);
  }

 private:
  // Counts `count` more objects against the budget of the file; past it, says so once (naming the
  // template that would take it past) and everything after is left out.
  bool TakeFromBudget(std::size_t count, const pugi::xml_node& el, const std::string& templatePath) {
    if (budgetSpent) return false;
    if (objects + count <= MAX_OBJECTS) {
      objects += count;
      return true;
    }
    budgetSpent = true;
    Log::Error(Where(el) + ": " + (templatePath.empty() ? std::string("this object") : "template " + templatePath) +
               " would make more than " + std::to_string(MAX_OBJECTS) + " objects" + ChainText() + "; the rest of " +
               file + " is left out");
    return false;
  }

  Properties Attributes(const pugi::xml_node& el) const {
    Properties p(file, LineOf(el));
    for (pugi::xml_attribute a : el.attributes()) p.Set(a.name(), a.value());
    return p;
  }

  void WarnUnknownAttributes(const pugi::xml_node& el, const std::set<std::string>& known) const {
    for (pugi::xml_attribute a : el.attributes())
      if (!known.count(a.name()))
        Log::Warning(Where(el) + ": unknown attribute " + a.name() + " on <" + el.name() + "> is ignored");
  }

  static bool SetsRect(const Properties& attrs) {
    for (const char* key : RECT_ATTRIBUTES)
      if (attrs.Has(key)) return true;
    return false;
  }

  void ApplyLayout(SceneObject& object, const Properties& attrs, const pugi::xml_node& el) const {
    RectTransform& r = object.Rect();
    bool stretchX = false, stretchY = false;
    if (attrs.Has("anchor")) {
      std::string preset = attrs.GetString("anchor");
      const AnchorPreset* found = nullptr;
      for (const auto& p : ANCHOR_PRESETS)
        if (preset == p.name) found = &p;
      if (found) {
        r.SetAnchors(found->min, found->max);
        stretchX = found->min.x != found->max.x;
        stretchY = found->min.y != found->max.y;
      } else {
        Log::Error(Where(el) + ": unknown anchor preset \"" + preset + "\"");
      }
    }
    if (attrs.Has("anchor-min")) r.SetAnchorMin(attrs.GetVector2("anchor-min", r.AnchorMin()));
    if (attrs.Has("anchor-max")) r.SetAnchorMax(attrs.GetVector2("anchor-max", r.AnchorMax()));
    if (attrs.Has("pivot")) r.SetPivot(attrs.GetVector2("pivot", r.Pivot()));
    if (attrs.Has("pos")) r.SetAnchoredPosition(attrs.GetVector2("pos", r.AnchoredPosition()));
    if (attrs.Has("size")) {
      r.SetSizeDelta(attrs.GetVector2("size", r.SizeDelta()));
    } else if (stretchX || stretchY) {
      // A stretched axis fills its parent unless a size is given.
      Vector2 s = r.SizeDelta();
      r.SetSizeDelta({stretchX ? 0 : s.x, stretchY ? 0 : s.y});
    }
    if (attrs.Has("rotation")) r.SetLocalRotation(attrs.GetFloat("rotation", r.LocalRotation()));
    if (attrs.Has("scale")) {
      std::string s = attrs.GetString("scale");
      if (s.find_first_of(", ") == std::string::npos) {
        r.SetLocalScale(attrs.GetFloat("scale", 1));
      } else {
        Vector2 v = attrs.GetVector2("scale", {1, 1});
        r.SetLocalScale(Vector3(v.x, v.y, 1));
      }
    }
  }

  // The rectangle of an element of an SVG document drawn at its parent's size: anchored at the
  // parent's top-left corner, with the document's y (down) turned into layout y (up).
  // `fromImage`: an object that sets no rectangle takes its picture's; an instance does not, as its
  // template's root has placed itself already.
  void ApplySpriteRect(SceneObject& object, const Properties& attrs, const pugi::xml_node& el,
                       bool fromImage = true) const {
    std::string sprite = attrs.GetString("sprite-rect");
    bool explicitRect = !sprite.empty();
    if (SetsRect(attrs)) {
      if (explicitRect)
        Log::Warning(Where(el) + ": sprite-rect of " + object.Name() + " is ignored: the element sets its rectangle");
      return;
    }
    if (!explicitRect) {
      if (!fromImage) return;
      // An object that only shows a picture takes that picture's place in its document.
      Image* image = object.GetComponent<Image>();
      if (!image || image->Sprite().empty()) return;
      sprite = image->Sprite();
    }
    Rect bounds;
    if (!SpriteInfo::Bounds(sprite, bounds)) {
      if (explicitRect) Log::Error(Where(el) + ": sprite-rect " + sprite + " of " + object.Name() + " was not found");
      return;
    }
    RectTransform& r = object.Rect();
    Vector2 pivot = r.Pivot();
    r.SetAnchors({0, 1}, {0, 1});
    r.SetSizeDelta(bounds.Size());
    r.SetAnchoredPosition({bounds.x + pivot.x * bounds.width, -(bounds.y + (1 - pivot.y) * bounds.height)});
  }

  std::string file;
  std::vector<size_t> lineStarts;
  int base = 0;  // the depth of the instance this file is read for
  int depth = 0;
  std::size_t objects = 0;
  bool budgetSpent = false;
};

// "file:line: " of a component's element, or "" for one made in code.
std::string WherePrefix(const Component& c) {
  std::string where = c.EditorValues().Where();
  return where.empty() ? "" : where + ": ";
}

bool TemplateLoads(const std::string& path, const Component& c, const SceneObject& o, const std::string& field) {
  if (Templates::Get(path)) return true;
  Log::Error(WherePrefix(c) + "the template " + path + " named by " + field + " of " + c.ClassName() + " on " +
             o.Path() + " could not be loaded");
  return false;
}

bool ResolveComponent(Component& c, SceneObject& o, const SceneObject* outside) {
  bool ok = true;
  ForEachField(c, [&](const std::string& name, const FieldRef& field) {
    if (auto* const* ref = std::get_if<ObjectRef*>(&field)) {
      if (!(*ref)->Empty() && !(*ref)->Resolve(o, outside)) {
        Log::Error(WherePrefix(c) + "no object at " + (*ref)->Path() + " (" + name + " of " + c.ClassName() + " on " +
                   o.Path() + ")");
        ok = false;
      }
    } else if (auto* const* action = std::get_if<ActionRef*>(&field)) {
      std::string error;
      if (!(*action)->Empty() && !(*action)->Resolve(o, error)) {
        Log::Error(WherePrefix(c) + error + " (" + name + " of " + c.ClassName() + " on " + o.Path() + ")");
        ok = false;
      }
    } else if (auto* const* templ = std::get_if<TemplateRef*>(&field)) {
      if (!(*templ)->Empty()) ok = TemplateLoads((*templ)->Path(), c, o, name) && ok;
    } else if (auto* const* assets = std::get_if<std::vector<AssetRef>*>(&field)) {
      for (const AssetRef& a : **assets)
        if (a.IsTemplate()) ok = TemplateLoads(a.Path(), c, o, name) && ok;
    }
  });
  return ok;
}

bool HasPointerHandler(const SceneObject& o) {
  for (const auto& c : o.Components()) {
    Component* p = c.get();
    if (c->Enabled() && (dynamic_cast<IPointerDownHandler*>(p) || dynamic_cast<IPointerUpHandler*>(p) ||
                         dynamic_cast<IPointerClickHandler*>(p) || dynamic_cast<IDragHandler*>(p)))
      return true;
  }
  return false;
}

bool HandledAtOrAbove(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->Parent())
    if (HasPointerHandler(*p)) return true;
  return false;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
}

// A picture that takes taps with nothing above it to handle them swallows every tap meant for a
// tappable object drawn under it. Only pictures that take taps by default are reported: written
// with raycast="true" a picture is a deliberate blocker (behind a dialog, say). Objects hidden at the
// start are left out, so faces stacked on one another are not reported against each other, and so
// are the objects a layout group places: where they go is known only once the layout settles.
void WarnSwallowedTaps(Scene& scene) {
  struct Taker {
    Graphic* graphic;
    Rect bounds;
    bool handled;
  };
  // The layout of the current screen, which the canvas would take at its first frame anyway.
  for (const auto& root : scene.Roots())
    if (auto* scaler = root->GetComponent<CanvasScaler>()) scaler->Apply();
  std::vector<Taker> takers;  // in drawing order
  std::function<void(SceneObject&, bool)> walk = [&](SceneObject& o, bool laidOut) {
    if (!o.ActiveSelf()) return;
    if (!laidOut)
      for (Graphic* g : o.GetComponents<Graphic>())
        if (g->Enabled() && g->RaycastTarget() && CanvasGroup::EffectiveBlocksRaycasts(&o))
          takers.push_back({g, o.Rect().WorldBounds(), HandledAtOrAbove(o)});
    bool placesChildren = false;
    for (LayoutGroup* group : o.GetComponents<LayoutGroup>()) placesChildren = placesChildren || group->Enabled();
    for (const auto& child : o.Children()) walk(*child, laidOut || placesChildren);
  };
  for (const auto& root : scene.Roots()) walk(*root, false);
  for (size_t i = 0; i < takers.size(); ++i) {
    const Taker& top = takers[i];
    if (top.handled || top.graphic->EditorValues().Has("raycast")) continue;
    for (size_t j = 0; j < i; ++j) {
      const Taker& under = takers[j];
      if (!under.handled || !Overlap(top.bounds, under.bounds)) continue;
      Log::Warning(WherePrefix(*top.graphic) + top.graphic->Object()->Path() +
                   " takes taps that nothing handles, so it " + "swallows taps meant for " +
                   under.graphic->Object()->Path() + " under it; give its " + top.graphic->ClassName() +
                   " raycast=\"false\" (or raycast=\"true\" if it is meant to block)");
      break;
    }
  }
}

bool ReadAsset(const std::string& relativePath, std::string& text) {
  std::string full = Assets::Resolve(relativePath);
  if (full.empty()) return false;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(full, ec)) {
    Log::Error("file not found: " + full);
    return false;
  }
  return Assets::ReadText(relativePath, text);
}

}  // namespace

std::unique_ptr<Scene> SceneLoader::LoadString(const std::string& xml, const std::string& sceneName,
                                               const std::string& fileLabel) {
  Builder builder(fileLabel, xml);
  pugi::xml_document doc;
  builder.Parse(doc, xml);
  auto scene = std::make_unique<Scene>(sceneName);
  pugi::xml_node root = doc.document_element();
  if (!root) {
    Log::Error(fileLabel + ":1: no <scene> element");
    return scene;
  }
  if (std::string(root.name()) != "scene") {
    Log::Error(builder.Where(root) + ": the root element of a scene file is <scene>, not <" + root.name() + ">");
    return scene;
  }
  for (pugi::xml_node child : root.children()) {
    if (child.type() != pugi::node_element) continue;
    std::string tag = child.name();
    if (tag == "object") {
      scene->AddRoot(builder.BuildObject(child));
    } else if (tag == "instance") {
      if (auto copy = builder.BuildInstance(child)) scene->AddRoot(std::move(copy));
    } else {
      Log::Error(builder.Where(child) + ": <" + tag + "> outside an object is ignored");
    }
  }
  for (const auto& r : scene->Roots()) SceneLoader::ResolveReferences(*r);
  WarnSwallowedTaps(*scene);
  return scene;
}

bool SceneLoader::ResolveReferences(SceneObject& tree, const SceneObject* outside) {
  bool ok = true;
  tree.Visit([&](SceneObject& o) {
    for (const auto& c : o.Components()) ok = ResolveComponent(*c, o, outside) && ok;
  });
  return ok;
}

std::unique_ptr<Scene> SceneLoader::LoadFile(const std::string& relativePath, const std::string& sceneName) {
  std::string text;
  if (!ReadAsset(relativePath, text)) return nullptr;
  return LoadString(text, sceneName, relativePath);
}

std::unique_ptr<SceneObject> SceneLoader::LoadTemplateString(const std::string& xml, const std::string& fileLabel) {
  Builder builder(fileLabel, xml);
  pugi::xml_document doc;
  builder.Parse(doc, xml);
  pugi::xml_node root = doc.document_element();
  if (!root) {
    Log::Error(fileLabel + ":1: a template holds one <object>");
    return nullptr;
  }
  std::string tag = root.name();
  if (tag == "object") return builder.BuildObject(root);
  if (tag == "instance") return builder.BuildInstance(root);
  Log::Error(builder.Where(root) + ": the root element of a template is <object>, not <" + tag + ">");
  return nullptr;
}

std::unique_ptr<SceneObject> SceneLoader::LoadTemplateFile(const std::string& relativePath) {
  std::string text;
  if (!ReadAsset(relativePath, text)) return nullptr;
  auto& chain = CurrentNesting().chain;
  chain.push_back(relativePath);
  std::unique_ptr<SceneObject> out = LoadTemplateString(text, relativePath);
  chain.pop_back();
  return out;
}

namespace {
struct CachedTemplate {
  std::unique_ptr<SceneObject> tree;
  TemplateSize size;
};
std::map<std::string, CachedTemplate>& TemplateCache() {
  static std::map<std::string, CachedTemplate> cache;
  return cache;
}

TemplateSize Measure(const SceneObject& root) {
  TemplateSize size;
  std::vector<std::pair<const SceneObject*, int>> todo{{&root, 1}};
  while (!todo.empty()) {
    auto [o, level] = todo.back();
    todo.pop_back();
    ++size.objects;
    size.height = std::max(size.height, level);
    for (const auto& child : o->Children()) todo.emplace_back(child.get(), level + 1);
  }
  return size;
}

const TemplateSize* SizeOfTemplate(const std::string& relativePath) {
  auto it = TemplateCache().find(relativePath);
  return it == TemplateCache().end() || !it->second.tree ? nullptr : &it->second.size;
}
}  // namespace

const SceneObject* Templates::Get(const std::string& relativePath) {
  auto& cache = TemplateCache();
  auto it = cache.find(relativePath);
  if (it != cache.end()) return it->second.tree.get();
  // A template that failed is remembered too, so that it is not read again for every copy.
  std::unique_ptr<SceneObject> loaded = SceneLoader::LoadTemplateFile(relativePath);
  SceneObject* raw = loaded.get();
  CachedTemplate& entry = cache[relativePath];
  if (raw) entry.size = Measure(*raw);
  entry.tree = std::move(loaded);
  return raw;
}

SceneObject* Templates::Instantiate(const std::string& relativePath, SceneObject* parent) {
  const SceneObject* original = Get(relativePath);
  if (!original) return nullptr;
  Scene* scene = parent ? nullptr : SceneManager::ActiveScene();
  if (!parent && !scene) {
    Log::Error("template " + relativePath + " has nowhere to go: no scene is loaded");
    return nullptr;
  }
  std::unique_ptr<SceneObject> copy = original->Clone();
  SceneLoader::ResolveReferences(*copy, parent);
  return parent ? parent->AdoptChild(std::move(copy)) : scene->AddRoot(std::move(copy));
}

void Templates::Clear() { TemplateCache().clear(); }

}  // namespace Engine
