/*
 * Checks how the driver finds objects by partial path, which state provider answers, and that tree
 * reports settled positions. Answer returns the text of one command. State providers are
 * registered on the Driver class rather than on one driver, so they outlive a driver and have to
 * be let go through their owners.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/loop/Driver.h"
#include "engine/testing/Headless.h"

using namespace Engine;

namespace {

std::string Answer(Driver& driver, const std::string& line) {
  std::ostringstream out;
  driver.Execute(line, out);
  return out.str();
}

}  // namespace

TEST(DriverLookup, APathNotFromARootMatchesTheFirstObjectWhosePathEndsWithIt) {
  Headless stage;
  ASSERT_TRUE(stage.LoadXml(R"(<scene>
    <object name="Canvas" anchor="stretch">
      <object name="Stage" anchor="stretch">
        <object name="Renew" anchor="bottom-left" pivot="0,0" pos="300,0" size="100,100"><InvisibleGraphic/><Button/></object>
        <object name="Title" anchor="stretch">
          <object name="New" anchor="bottom-left" pivot="0,0" size="200,100"><InvisibleGraphic/><Button/></object>
        </object>
      </object>
    </object>
    <object name="Later" anchor="stretch">
      <object name="Box"><object name="Title"><object name="New"/></object></object>
    </object>
  </scene>)"));
  stage.RunFrames(1);
  Driver driver;
  // The object under Box has no size or anchors in the markup and comes out 100 x 100 in the
  // middle of the 720 x 1280 window: (720 - 100) / 2 = 310 and (1280 - 100) / 2 = 590.
  struct Case {
    const char* line;
    const char* answer;
  } cases[] = {
      {"tap New", "ok Canvas/Stage/Title/New\n"},        // depth first: the first root's wins
      {"tap Title/New", "ok Canvas/Stage/Title/New\n"},  // more than one segment
      {"tap Stage/Renew", "ok Canvas/Stage/Renew\n"},    // below a root, as before
      {"tree Box/Title/New", " Later/Box/Title/New 310 590 100 100\nok\n"},
      {"tap ew", "error no object at ew\n"},  // whole names only
      {"tap itle/New", "error no object at itle/New\n"},
      {"tap New/", "error no object at New/\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Answer(driver, c.line), c.answer) << c.line;
  EXPECT_EQ(Driver::FindObject("Title"), Headless::Find("Canvas/Stage/Title"));
}

TEST(DriverState, PrintsTheLatestLiveProvidersLinesAndNothingWithoutOne) {
  Headless stage;
  Driver driver;
  EXPECT_EQ(Answer(driver, "state"), "ok\n");

  // The pointer is the provider's lifetime: the driver does not keep it alive, so a reset drops
  // that provider and the one before it answers again.
  auto older = std::make_shared<int>(0);
  auto newer = std::make_shared<int>(0);
  Driver::AddStateProvider(older, [] { return std::vector<std::string>{"face Old"}; });
  Driver::AddStateProvider(newer, [] { return std::vector<std::string>{"flag Open", "face Door"}; });
  EXPECT_EQ(Answer(driver, "state"), " flag Open\n face Door\nok\n");
  newer.reset();
  EXPECT_EQ(Answer(driver, "state"), " face Old\nok\n");
  EXPECT_EQ(Answer(driver, "state now"), "error state takes no arguments, got \"now\"\n");
  // Registered last, so it answers ahead of the same owner's first provider; its exception becomes
  // an error line instead of leaving Execute.
  Driver::AddStateProvider(older, []() -> std::vector<std::string> { throw std::runtime_error("store closed"); });
  EXPECT_EQ(Answer(driver, "state"), "error the state cannot be read: store closed\n");
  // Drops both providers of this owner, which leaves none behind for later tests.
  older.reset();
  EXPECT_EQ(Answer(driver, "state"), "ok\n");
}

// A layout changed after the frame's updates shows where it will be drawn, not where it was.
TEST(DriverLookup, TheTreeShowsALayoutSettledAfterTheLastChange) {
  Headless stage;
  ASSERT_TRUE(stage.LoadXml(R"(<scene><object name="List" anchor="top-left" pivot="0,1" size="200,400">
      <VerticalLayoutGroup spacing="10"/>
      <object name="A" size="200,50"/></object></scene>)"));
  stage.RunFrames(1);
  // Added after the frame, so no frame has laid it out. Its place is below A's 50 and the spacing
  // of 10, at 60 from the top.
  SceneObject* b = Headless::Find("List")->AddChild("B");
  b->Rect().SetSize({200, 50});
  Driver driver;
  std::string tree = Answer(driver, "tree List/B");
  EXPECT_NE(tree.find("List/B 0 60 200 50"), std::string::npos) << tree;
}
