/*
 * Checks in which order a scene's container is configured, its components are injected and their
 * Start runs, whichever way the scene is loaded. The components registered here append lines such
 * as "a:Awake" to one shared journal, and the tests compare the whole journal with an expected
 * list after running headless frames. The fixture writes two scene files to a scratch folder and
 * points the asset root at it, so that loading by scene name finds them. The journal outlives both
 * scenes and tests, so it is cleared before each stretch that is compared.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/container/LifetimeScope.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/testing/Headless.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"

using namespace Engine;

namespace {

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

struct Greeting {
  std::string text = "hello";
};

// Registers the greeting; notes when it configures the container.
class OrderScope : public LifetimeScope {
 public:
  // The container takes over the greeting, so a view that resolves it holds a borrowed pointer,
  // good only while this container lives.
  void Configure(Container& builder) override {
    Journal().push_back("scope:Configure");
    builder.RegisterInstance<Greeting>(std::make_unique<Greeting>());
  }
};
ENGINE_REGISTER_COMPONENT(OrderScope);

// A view: notes its lifecycle, and whether it had its greeting when it started.
class OrderView : public Component, public IInjectable {
 public:
  std::string tag;
  // Null until Inject has run; Start reads it to tell whether injection came first.
  Greeting* greeting = nullptr;
  // Lets only the first Update write a line, so the journal does not depend on how many frames a
  // test runs.
  bool updated = false;
  void Configure(const Properties& values) override { tag = values.GetString("tag"); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Inject(Container& container) override {
    greeting = container.Resolve<Greeting>();
    Note("Inject");
  }
  // A start that came too early writes a different text, so the comparison of journals fails on
  // that very line.
  void Start() override { Note(greeting ? "Start" : "Start without its greeting"); }
  void Update() override {
    if (!updated) Note("Update");
    updated = true;
  }
  void Note(const char* what) { Journal().push_back(tag + ":" + what); }
};
ENGINE_REGISTER_COMPONENT(OrderView);

// The view comes before the scope in tree order, so a scope that waited for its own Start would let
// the view start first.
const char* const ROOM = R"(<scene>
  <object name="Early"><OrderView tag="a"/></object>
  <object name="Scope"><OrderScope/></object>
  <object name="Hidden" active="false"><OrderView tag="h"/></object>
</scene>)";

// The scope configures the container before "a" is injected, although "a" stands before it in the
// tree. The inactive "h" is injected with the rest but neither wakes nor starts, so "h:Inject" is
// its only line.
const std::vector<std::string> ROOM_ORDER = {"a:Awake",  "a:OnEnable", "scope:Configure", "a:Inject",
                                             "h:Inject", "a:Start",    "a:Update"};

struct ContainerOrder : ::testing::Test {
  std::filesystem::path dir;
  std::string previousRoot;
  Headless stage;
  void SetUp() override {
    Log::SetEcho(false);
    Journal().clear();
    previousRoot = Assets::Root();
    // The process id keeps test processes that run at the same time out of each other's folders.
    dir = std::filesystem::temp_directory_path() / ("karv_order_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before a scene is loaded from it.
    std::ofstream(dir / "scenes/Room.xml") << ROOM;
    std::ofstream(dir / "scenes/Plain.xml") << R"(<scene><object name="Floor"/></scene>)";
    Assets::SetRoot(dir.string());
  }
  void TearDown() override {
    Assets::SetRoot(previousRoot);
    std::filesystem::remove_all(dir);
    Log::SetEcho(true);
  }
};

}  // namespace

TEST_F(ContainerOrder, EveryInjectionComesBeforeAnyStartHoweverTheSceneIsLoaded) {
  struct Case {
    const char* name;
    // A failed ASSERT in here leaves only the lambda; the case still goes on to its frames and the
    // comparison of journals.
    std::function<void()> load;
  };
  const Case cases[] = {
      {"single", [] { ASSERT_TRUE(SceneManager::LoadScene("Room")); }},
      {"asynchronous", [] { SceneManager::LoadSceneAsync("Room"); }},
      {"additive",
       [] {
         ASSERT_TRUE(SceneManager::LoadScene("Plain"));
         ASSERT_TRUE(SceneManager::LoadScene("Room", LoadSceneMode::Additive));
         EXPECT_NE(World::FindScene("Plain"), nullptr);
         EXPECT_EQ(SceneManager::ActiveSceneName(), "Plain");
       }},
      {"asynchronous and additive",
       [] {
         ASSERT_TRUE(SceneManager::LoadScene("Plain"));
         SceneManager::LoadSceneAsync("Room", LoadSceneMode::Additive);
       }},
      {"added to the world directly", [] { World::AddScene(SceneLoader::LoadString(ROOM, "Room", "Room.xml")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Unloads the previous case's scenes, so that the Room found below is the one this case
    // loaded.
    World::Clear();
    Journal().clear();
    c.load();
    // The asynchronous cases must also have loaded, injected and started within these frames,
    // since all cases share one expected journal.
    stage.RunFrames(3);
    EXPECT_EQ(Journal(), ROOM_ORDER);
    Scene* room = World::FindScene("Room");
    ASSERT_NE(room, nullptr);
    EXPECT_NE(room->Find("Scope")->GetComponent<OrderScope>()->SceneContainer(), nullptr);
  }
}

TEST_F(ContainerOrder, ObjectsMadeLaterAreInjectedOnceBeforeTheirStart) {
  ASSERT_TRUE(SceneManager::LoadScene("Room"));
  // Lets Room finish its own injection and starts, so that the copies below arrive in a scene
  // already running.
  stage.RunFrames(1);
  auto view = SceneLoader::LoadTemplateString(R"(<object name="Card"><OrderView tag="c"/></object>)", "Card.xml");
  ASSERT_NE(view, nullptr);
  Journal().clear();
  SceneObject* copy = SceneObject::Instantiate(*view, World::FindPath("Early"));
  // A component added at run time to an object of the scene, too.
  SceneObject::Instantiate(*view, World::FindPath("Hidden"))->SetName("Late");
  stage.RunFrames(2);
  // Two copies were made but one set of lines is expected: the copy under the inactive Hidden is
  // not even injected until its parent is shown.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:Inject", "c:Start", "c:Update"}));
  EXPECT_NE(copy->GetComponent<OrderView>()->greeting, nullptr);

  // The hidden view was injected with its scene; shown now, it starts without a second injection.
  Journal().clear();
  World::FindPath("Hidden")->SetActive(true);
  stage.RunFrames(1);
  // Parent and child wake in tree order, and both starts come before either update. "h:Inject"
  // must be absent, while the copy below it gets its one injection between waking and starting.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"h:Awake", "h:OnEnable", "c:Awake", "c:OnEnable", "c:Inject",
                                                 "h:Start", "c:Start", "h:Update", "c:Update"}));
}

TEST_F(ContainerOrder, AViewInASceneWithoutAScopeIsReportedAndFromTheApplicationScopeIsServed) {
  ASSERT_TRUE(stage.LoadXml(R"(<scene><object name="Lonely"><OrderView tag="l"/></object></scene>)", "Bare"));
  {
    // Opened after the load, so the warning has to come from the frame in which the view starts.
    LogCapture log;
    stage.RunFrames(1);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Lonely: OrderView starts without injection: scene Bare has no LifetimeScope"))
        << log.Dump();
  }
  Container application;
  application.RegisterInstance<Greeting>(std::make_unique<Greeting>());
  LifetimeScope::SetApplicationScope(&application);
  // Drops what the Lonely view wrote in the first half of the test.
  Journal().clear();
  ASSERT_TRUE(stage.LoadXml(R"(<scene><object name="Served"><OrderView tag="s"/></object></scene>)", "Bare"));
  stage.RunFrames(1);
  // Both calls must run while `application` is alive: the scope was given its address, and the
  // served view points to a greeting it owns.
  LifetimeScope::Reset();
  World::Clear();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"s:Awake", "s:OnEnable", "s:Inject", "s:Start", "s:Update"}));
}
