// A name registered twice: components and scene actions keep the first, refuse the second with an
// error naming both, and end the start when the second comes from a registering macro.
#include <gtest/gtest.h>

#include "engine/core/Actions.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

using namespace Engine;

namespace RegistrationTestTypes {
struct First : Component {
  int calls = 0;
  void Ring() { ++calls; }
};
struct Second : Component {
  int calls = 0;
  void Ring() { ++calls; }
};
}  // namespace RegistrationTestTypes

namespace {

using RegistrationTestTypes::First;
using RegistrationTestTypes::Second;

// Which of the two a name ended up with, found the way a scene file finds it.
struct Registry {
  const char* kind;
  bool (*registerFirst)(const std::string& name);
  bool (*registerSecond)(const std::string& name);
  void (*replaceWithSecond)(const std::string& name);
  std::string (*holder)(const std::string& name);  // "First", "Second" or "?"
};

std::string ComponentHolder(const std::string& name) {
  std::unique_ptr<Component> made = ComponentRegistry::Create(name);
  if (dynamic_cast<First*>(made.get())) return "First";
  if (dynamic_cast<Second*>(made.get())) return "Second";
  return "?";
}

std::string ActionHolder(const std::string& name) {
  std::string error;
  const Actions::Entry* entry = Actions::Find(name, "Ring", error);
  if (!entry) return "?";
  First first;
  Second second;
  if (entry->matches(first)) return "First";
  if (entry->matches(second)) return "Second";
  return "?";
}

const Registry REGISTRIES[] = {
    {"component", [](const std::string& n) { return ComponentRegistry::Register<First>(n); },
     [](const std::string& n) { return ComponentRegistry::Register<Second>(n); },
     [](const std::string& n) { ComponentRegistry::Replace<Second>(n); }, ComponentHolder},
    {"action", [](const std::string& n) { return Actions::Register(n, "Ring", &First::Ring); },
     [](const std::string& n) { return Actions::Register(n, "Ring", &Second::Ring); },
     [](const std::string& n) { Actions::Replace(n, "Ring", &Second::Ring); }, ActionHolder},
};

TEST(Registration, ASecondEntryOfANameIsRefusedNamingBothAndTheFirstIsKept) {
  for (const Registry& registry : REGISTRIES) {
    SCOPED_TRACE(registry.kind);
    const std::string name = std::string("Twice") + registry.kind;
    LogCapture log;
    ASSERT_TRUE(registry.registerFirst(name));
    EXPECT_FALSE(registry.registerSecond(name));
    EXPECT_EQ(registry.holder(name), "First");
    ASSERT_EQ(log.Count(LogLevel::Error), 1) << log.Dump();
    const std::string& line = log.Lines()[0].text;
    const std::string what = registry.kind == std::string("action") ? name + ".Ring" : name;
    EXPECT_NE(line.find(std::string("Two ") + registry.kind + "s are registered as \"" + what + "\""),
              std::string::npos)
        << line;
    // Both types and both lines of this file, the kept one first.
    const std::size_t first = line.find("RegistrationTestTypes::First"),
                      second = line.find("RegistrationTestTypes::Second");
    EXPECT_NE(first, std::string::npos) << line;
    EXPECT_NE(second, std::string::npos) << line;
    EXPECT_LT(first, second) << line;
    EXPECT_NE(line.find("tests/engine/core/RegistrationTest.cpp:"), std::string::npos) << line;
    EXPECT_EQ(line.find(PROJECT_SOURCE_TREE), std::string::npos) << "paths within the tree are short: " << line;
    EXPECT_NE(line.find("the first is kept"), std::string::npos) << line;
  }
}

TEST(Registration, TheSameRegistrationAgainChangesNothingAndReplaceIsTheWayToStandIn) {
  for (const Registry& registry : REGISTRIES) {
    SCOPED_TRACE(registry.kind);
    const std::string name = std::string("Again") + registry.kind;
    LogCapture log;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(registry.registerFirst(name)) << "a fixture's SetUp, run " << i;
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
    registry.replaceWithSecond(name);
    EXPECT_EQ(registry.holder(name), "Second");
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
    EXPECT_FALSE(registry.registerFirst(name)) << "the stand-in now holds the name";
    EXPECT_EQ(registry.holder(name), "Second");
  }
}

// A registering macro runs while the program starts: a clash there is a programming error, which
// stops the start with the two registrations named rather than let a scene fail later.
TEST(RegistrationDeathTest, AClashOfRegisteringMacrosEndsTheStart) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ComponentRegistry::Register<First>("StartClash");
  EXPECT_EXIT(ENGINE_REGISTER_COMPONENT_AS(Second, "StartClash"),
              testing::ExitedWithCode(Registration::DUPLICATE_AT_START_STATUS),
              "Cannot start: two components are registered as \"StartClash\": RegistrationTestTypes::First "
              "\\(tests/engine/core/RegistrationTest.cpp:[0-9]+\\) and RegistrationTestTypes::Second "
              "\\(tests/engine/core/RegistrationTest.cpp:[0-9]+\\)");
  Actions::Register("Second", "Ring", &First::Ring);
  EXPECT_EXIT(ENGINE_REGISTER_ACTION(Second, Ring), testing::ExitedWithCode(Registration::DUPLICATE_AT_START_STATUS),
              "Cannot start: two actions are registered as \"Second.Ring\": RegistrationTestTypes::First::Ring "
              "\\(tests/engine/core/RegistrationTest.cpp:[0-9]+\\) and RegistrationTestTypes::Second::Ring");
}

}  // namespace
