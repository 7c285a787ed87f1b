/*
 * Checks that components take their settings from scene file attributes and keep them when copied.
 * The first test compares the registry with a list of expected names and leaves the copying to
 * FieldCopyCheck. The others create a component by name through the registry, add it to an object
 * together with a set of attributes, and read the fields back. A value that cannot be read must
 * produce an error naming the file and line, and leave the component the same as one made without
 * attributes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/Text.h"
#include "tests/engine/core/FieldCopyCheck.h"

using namespace Engine;

TEST(ComponentFields, EveryFieldOfEveryPlatformComponentSurvivesACopy) {
  std::vector<std::string> names = ComponentRegistry::Names();
  // The list is a minimum: further registered names are accepted, but losing one of these is an
  // error.
  for (const char* expected : {"Button", "CanvasGroup", "CanvasScaler", "ContentSizeFitter", "HorizontalLayoutGroup",
                               "Image", "InvisibleGraphic", "LayoutElement", "LineRenderer", "PointerTrigger",
                               "RectMask", "ScrollBar", "ScrollView", "ShapeMask", "Text", "VerticalLayoutGroup"})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected << " is not registered";
  FieldCopyCheck::ExpectEveryFieldSurvivesACopy();
}

namespace {
// Builds a component the way a scene file would, from a class name and text attributes. Callers
// cast the result to the class they named, so the name and the cast have to agree.
Component* Configured(SceneObject& holder, const std::string& className,
                      std::initializer_list<std::pair<const char*, const char*>> attributes) {
  // The file name and line given here come back as the scenes/Test.xml:7 in the error messages.
  // The set exists only until this function returns.
  Properties values("scenes/Test.xml", 7);
  for (const auto& [key, value] : attributes) values.Set(key, value);
  return holder.AddComponent(ComponentRegistry::Create(className), className, &values);
}
}  // namespace

// The names scene files have always used keep working, aliases included.
TEST(ComponentFields, SceneFileAttributesReachTheirFields) {
  SceneObject o("O");
  // Attribute names differ from the accessors: size sets the font size, center means the middle in
  // both directions, and alpha changes only the fourth part of the colour.
  auto* text = static_cast<Text*>(Configured(
      o, "Text", {{"text", "hi"}, {"size", "20"}, {"align", "center"}, {"alpha", "0.5"}, {"raycast", "false"}}));
  EXPECT_EQ(text->GetText(), "hi");
  EXPECT_EQ(text->FontSize(), 20);
  EXPECT_EQ(text->Alignment(), TextAnchor::MiddleCenter);
  EXPECT_EQ(text->GetColor().a, 0.5f);
  EXPECT_FALSE(text->RaycastTarget());

  // An amount of 3 is readable but too large, so it is limited to 1. The param- prefix is dropped,
  // and the rest of the name, fade, is the material parameter that is set.
  auto* image =
      static_cast<Image*>(Configured(o, "Image", {{"fill", "radial"}, {"fill-amount", "3"}, {"param-fade", "0.25"}}));
  EXPECT_EQ(image->GetFillMethod(), Image::FillMethod::Radial360);
  EXPECT_EQ(image->FillAmount(), 1) << "a fraction is kept in 0..1";
  EXPECT_EQ(image->GetMaterialFloat("fade"), 0.25f);

  auto* line = static_cast<LineRenderer*>(
      Configured(o, "LineRenderer", {{"width", "6"}, {"end-width", "2"}, {"points", "0,0 10,5"}}));
  EXPECT_EQ(line->StartWidth(), 6);
  EXPECT_EQ(line->EndWidth(), 2);
  ASSERT_EQ(line->PointCount(), 2);
  EXPECT_EQ(line->Points()[1], Vector2(10, 5));

  auto* group =
      static_cast<CanvasGroup*>(Configured(o, "CanvasGroup", {{"ignore-parent-groups", "true"}, {"alpha", "-1"}}));
  EXPECT_TRUE(group->IgnoreParentGroups());
  // An opacity of -1 is limited to 0 in the same way, unlike the unreadable values of the next
  // test, which are refused.
  EXPECT_EQ(group->Alpha(), 0);
}

TEST(ComponentFields, AValueOutsideItsKindIsReportedWithFileAndLineAndKeepsTheDefault) {
  struct Case {
    const char* className;
    const char* key;
    const char* value;
    const char* message;
  } cases[] = {
      {"Text", "align", "sideways", "scenes/Test.xml:7: attribute align=\"sideways\" is not one of upper-left"},
      {"Button", "disabled-color", "grey", "scenes/Test.xml:7: attribute disabled-color=\"grey\" is not a colour"},
      {"Button", "on-click", "NoDot", "scenes/Test.xml:7: attribute on-click=\"NoDot\" is not an action"},
      {"LineRenderer", "points", "1 2 3", "scenes/Test.xml:7: attribute points=\"1 2 3\" is not a list of x,y pairs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    LogCapture log;
    SceneObject o("O");
    Component* component = Configured(o, c.className, {{c.key, c.value}});
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << log.Dump();
    SceneObject fresh("F");
    Component* untouched = fresh.AddComponent(ComponentRegistry::Create(c.className), c.className);
    // The whole component is compared with an untouched one as text, so a bad value that disturbed
    // some other field would be caught too.
    auto expected = FieldCopyCheck::Texts(*untouched);
    EXPECT_EQ(FieldCopyCheck::Texts(*component), expected);
  }
}
