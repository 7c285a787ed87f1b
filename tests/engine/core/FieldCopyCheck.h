// The copy check over every registered component class: each declared field is given a value other
// than its default, the object holding the component is copied, and every field of the copy must
// read the same. A field a copy loses fails with its class and name. Test binaries of the platform
// and of the framework run it over the classes they link.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace FieldCopyCheck {

using Engine::Color;
using Engine::FieldRef;
using Engine::Vector2;

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// A value different from the present one, and valid for every field (in 0..1 for fractions).
inline void Change(const FieldRef& field) {
  std::visit(Overloaded{
                 [](std::string* v) { *v += "x"; },
                 [](float* v) { *v = *v == 0.375f ? 0.625f : 0.375f; },
                 [](int* v) { *v += 1; },
                 [](bool* v) { *v = !*v; },
                 [](Color* v) {
                   *v = *v == Color(0.25f, 0.5f, 0.75f, 0.5f) ? Color(0.5f, 0.25f, 1, 1)
                                                              : Color(0.25f, 0.5f, 0.75f, 0.5f);
                 },
                 [](Vector2* v) {
                   *v = {v->x + 3, v->y + 4};
                 },
                 [](std::vector<std::string>* v) { v->push_back("x"); },
                 [](std::vector<float>* v) { v->push_back(0.5f); },
                 [](std::vector<Color>* v) { v->push_back(Color(0.5f, 0.25f, 1, 1)); },
                 [](std::vector<bool>* v) { v->push_back(true); },
                 [](std::vector<Vector2>* v) {
                   v->push_back({1, 2});
                 },
                 [](Engine::ObjectRef* v) { v->SetPath(v->Path() + "../Elsewhere"); },
                 [](Engine::TemplateRef* v) { *v = Engine::TemplateRef(v->Path() + "templates/Other.xml"); },
                 [](std::vector<Engine::AssetRef>* v) {
                   v->emplace_back("art/sheet.svg#Piece");
                   v->emplace_back("templates/Other.xml");
                 },
                 [](Engine::ActionRef* v) { v->SetSpec(v->Spec() + "Other.Act"); },
                 [](const Engine::EnumField& e) {
                   for (const auto& [name, value] : e.names)
                     if (value != e.get()) return e.set(value);
                 },
                 [](const Engine::PrefixedFloats& p) { (*p.values)["k"] = 0.5f; },
             },
             field);
}

inline std::vector<std::pair<std::string, std::string>> Texts(const Engine::Component& c) {
  std::vector<std::pair<std::string, std::string>> out;
  Engine::ForEachField(
      c, [&](const std::string& name, const FieldRef& f) { out.emplace_back(name, Engine::FieldText(f)); });
  return out;
}

inline void ExpectEveryFieldSurvivesACopy() {
  Engine::LogCapture log;  // changed asset paths and the like may be reported; that is not the point here
  for (const std::string& className : Engine::ComponentRegistry::Names()) {
    SCOPED_TRACE(className);
    Engine::SceneObject untouched("Untouched");
    Engine::Component* fresh = untouched.AddComponent(Engine::ComponentRegistry::Create(className), className);
    Engine::SceneObject holder("Holder");
    Engine::Component* original = holder.AddComponent(Engine::ComponentRegistry::Create(className), className);
    Engine::ForEachField(*original, [](const std::string&, const FieldRef& f) { Change(f); });
    original->OnFieldsSet();
    original->SetEnabled(false);
    auto defaults = Texts(*fresh);
    auto changed = Texts(*original);
    ASSERT_EQ(defaults.size(), changed.size());
    for (size_t i = 0; i < changed.size(); ++i)
      EXPECT_NE(changed[i].second, defaults[i].second)
          << className << "." << changed[i].first << " could not be given a value other than its default";

    std::unique_ptr<Engine::SceneObject> copy = holder.Clone();
    ASSERT_EQ(copy->Components().size(), 1u);
    const Engine::Component& copied = *copy->Components()[0];
    EXPECT_EQ(copied.ClassName(), className);
    EXPECT_FALSE(copied.Enabled()) << className << " lost its enabled flag";
    auto after = Texts(copied);
    ASSERT_EQ(after.size(), changed.size());
    for (size_t i = 0; i < changed.size(); ++i)
      EXPECT_EQ(after[i], changed[i]) << className << "." << changed[i].first << " was lost by the copy";
  }
}

}  // namespace FieldCopyCheck
