/*
 * Runs text commands through Driver against a small loaded scene and compares the whole output,
 * including the ok and error lines that end each command.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/loop/Driver.h"
#include "engine/testing/Headless.h"
#include "engine/ui/Image.h"

using namespace Engine;

// `fields PATH` prints each component with the values a copy would take; `tree` stays as it was.
TEST(DriverFields, FieldsPrintsEveryComponentWithItsCurrentValues) {
  Headless stage;
  ASSERT_TRUE(stage.LoadXml(R"(<scene>
    <object name="Canvas" anchor="stretch">
      <object name="Knob" size="10,10"><Image sprite="art/a.svg#K" param-fade="0.5"/><Button on-click="" disabled-color="#102030"/></object>
    </object>
  </scene>)"));
  // Changed after loading, so the 0.25 in the output can only come from the live component, not
  // from the scene text.
  Headless::Find("Canvas/Knob")->GetComponent<Image>()->SetFillAmount(0.25f);
  Driver driver;
  std::ostringstream out;
  EXPECT_TRUE(driver.Execute("fields Canvas/Knob", out));
  EXPECT_FALSE(driver.Execute("fields Canvas/Nope", out));
  EXPECT_FALSE(driver.Execute("fields", out));
  // Values the scene leaves out are printed too, and colours come out in full form: "#102030" is
  // shown as "#102030ff". A failed command returns false and still writes its reason to the same
  // stream.
  EXPECT_EQ(
      out.str(),
      " Image enabled=true color=\"#ffffffff\" raycast=\"true\" sprite=\"art/a.svg#K\" preserve-aspect=\"false\" "
      "fill=\"none\" fill-amount=\"0.25\" fill-clockwise=\"true\" fill-origin=\"0\" material=\"\" param-fade=\"0.5\"\n"
      " Button enabled=true interactable=\"true\" normal-color=\"#ffffffff\" pressed-color=\"#c7c7c7ff\" "
      "disabled-color=\"#102030ff\" on-click=\"\"\n"
      "ok\n"
      "error no object at Canvas/Nope\n"
      "error fields needs a PATH\n");
  std::ostringstream tree;
  EXPECT_TRUE(driver.Execute("tree Canvas/Knob", tree));
  EXPECT_EQ(tree.str().find("enabled"), std::string::npos) << tree.str();
}
