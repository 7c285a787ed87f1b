/*
 * Keeps one entry per type and finds it by walking from a scope up through its parents. Find
 * answers a ready instance or runs the entry's factory once and keeps what it made, while
 * ownedOrder remembers the order for destruction. Injection first gathers components with their
 * tokens, then passes each one still alive to InjectComponent, which remembers whom it has served.
 */
#include "engine/container/Container.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeName.h"

namespace Engine {

std::string detail::TypeName(const std::type_info& type) { return Engine::TypeName(type); }

Container::~Container() {
  // Entries hold second references; the order list decides who goes first.
  for (auto& [type, entry] : entries) entry.owned.reset();
  while (!ownedOrder.empty()) ownedOrder.pop_back();
}

Container::Entry& Container::Put(const std::type_info& type) {
  auto [it, added] = entries.try_emplace(std::type_index(type));
  Entry& e = it->second;
  if (!added) {
    Log::Warning(e.name + " is registered again; the new registration replaces the old one");
    // An instance built or given before stays alive with the scope: others may hold it.
    e = Entry();
  }
  // Set after the reset above, which clears the name along with the rest.
  e.name = detail::TypeName(type);
  return e;
}

void Container::WarnNull(const Entry& e) { Log::Warning(e.name + " is registered without an instance"); }

bool Container::Has(const std::type_info& type) const {
  for (const Container* c = this; c; c = c->parent)
    if (c->entries.count(std::type_index(type))) return true;
  return false;
}

void* Container::Find(const std::type_info& type) {
  for (Container* c = this; c; c = c->parent) {
    auto it = c->entries.find(std::type_index(type));
    if (it == c->entries.end()) continue;
    Entry& e = it->second;  // stays valid if the factory registers more types
    if (e.instance) return e.instance;
    if (!e.build) return nullptr;
    // If A needs B and B needs A, the second request for A arrives while A is still marked as
    // building and ends here instead of recursing for ever.
    if (e.building) {
      Log::Error("Circular dependency while building " + e.name);
      return nullptr;
    }
    e.building = true;
    auto build = e.build;  // the factory may re-register the type it builds
    std::shared_ptr<void> made = build(*c);
    e.building = false;
    if (!made) {
      Log::Error(e.name + " could not be built");
      return nullptr;
    }
    e.instance = made.get();
    e.owned = made;
    // Added only after the factory returns, so whatever it resolved on the way is already in the
    // list and is destroyed after this instance.
    c->ownedOrder.push_back(std::move(made));
    return e.instance;
  }
  return nullptr;
}

void* Container::ResolveRaw(const std::type_info& type) {
  // Asked first so that a missing registration gets its own error; Find reports a failed build
  // itself.
  if (!Has(type)) {
    Log::Error(detail::TypeName(type) + " is not registered");
    return nullptr;
  }
  return Find(type);
}

namespace {
void Collect(SceneObject& root, std::vector<std::pair<Component*, std::weak_ptr<void>>>& out) {
  root.Visit([&out](SceneObject& o) {
    for (const auto& c : o.Components()) out.emplace_back(c.get(), c->Token());
  });
}

int InjectAll(Container& container, const std::vector<std::pair<Component*, std::weak_ptr<void>>>& list) {
  int count = 0;
  for (const auto& [component, token] : list) {
    if (token.expired()) continue;  // destroyed by an earlier injection
    if (container.InjectComponent(*component)) ++count;
  }
  return count;
}

// Neither token ordered before the other means both share one control block, hence the same
// component. Unlike comparing locked pointers, this also works once they have expired.
bool SameToken(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}
}  // namespace

bool Container::InjectComponent(Component& component) {
  auto* injectable = dynamic_cast<IInjectable*>(&component);
  if (!injectable) return false;
  std::weak_ptr<void> token = component.Token();
  // With 100 living entries after the last pruning, the next one waits for 264, so the full sweep
  // stays rare.
  if (injected.size() >= 2 * livingInjected + 64) {
    // Objects made and destroyed during a long scene would otherwise pile up here.
    std::erase_if(injected, [](const auto& entry) { return entry.second.expired(); });
    livingInjected = injected.size();
  }
  auto [it, added] = injected.try_emplace(&component, token);
  if (!added) {
    // A known address with another token is a new component in a freed one's place: its token is
    // stored and it is injected.
    if (!it->second.expired() && SameToken(it->second, token)) return false;
    it->second = token;
  }
  injectable->Inject(*this);
  return true;
}

int Container::InjectScene(Scene& scene) {
  std::vector<std::pair<Component*, std::weak_ptr<void>>> list;
  std::vector<SceneObject*> roots;
  for (const auto& r : scene.Roots()) roots.push_back(r.get());
  // Every root is walked before the first Inject runs, since an injection may create or destroy
  // objects.
  for (SceneObject* r : roots) Collect(*r, list);
  return InjectAll(*this, list);
}

int Container::InjectObject(SceneObject& root) {
  std::vector<std::pair<Component*, std::weak_ptr<void>>> list;
  Collect(root, list);
  return InjectAll(*this, list);
}

}  // namespace Engine
