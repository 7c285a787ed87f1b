/*
 * Checks the container: building types on demand from registered arguments, looking them up
 * through parent scopes, destroying what it owns, and injecting scenes. The Shop types and the
 * small components report to one journal through Note, so a test can compare the exact order of
 * construction, injection and destruction. The first tests use a bare Container; the later ones
 * put components in a Scene and let InjectScene or LifetimeScope do the work.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/container/Container.h"
#include "engine/container/LifetimeScope.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/Reset.h"

using namespace Engine;

namespace Shop {

// Null outside a test, when Note does nothing. The fixture points it at its own lines for the
// length of a test.
std::vector<std::string>* journal = nullptr;
void Note(const std::string& line) {
  if (journal) journal->push_back(line);
}

struct Config {
  int slots = 5;
  // Only the end of a Config is noted, not its making, so a journal may begin with Model although
  // a Config existed before it.
  ~Config() { Note("~Config"); }
};

// Built from a reference, like a model from its configuration.
struct Model {
  explicit Model(const Config& config) : config(config) { Note("Model"); }
  ~Model() { Note("~Model"); }
  // A reference, not a copy: the Config has to outlive the Model. The tests rely on the container
  // destroying the Model first.
  const Config& config;
};

// Built from pointers to something built and something given.
struct Presenter {
  Presenter(Model* model, Config* config) : model(model), config(config) { Note("Presenter"); }
  ~Presenter() { Note("~Presenter"); }
  Model* model;
  Config* config;
};

struct Unknown {};
struct NeedsUnknown {
  explicit NeedsUnknown(Unknown*) {}
};

// Each of the two constructors names the other type, so one must be declared ahead.
struct Chicken;
struct Egg {
  explicit Egg(Chicken*) {}
};
struct Chicken {
  explicit Chicken(Egg*) {}
};

}  // namespace Shop

using namespace Shop;

struct ContainerTest : ::testing::Test {
  std::vector<std::string> lines;
  void SetUp() override {
    journal = &lines;
    // These cases build containers by hand, as a program without the frame loop's services does:
    // a reset leaves no lifecycle hooks installed.
    ResetAll();
  }
  void TearDown() override {
    // The reset comes while the journal is still connected, so anything it destroys can still
    // write its note to lines, which lives until the fixture goes.
    ResetAll();
    journal = nullptr;
  }
};

TEST_F(ContainerTest, ATypeIsBuiltOnceFromArgumentsFoundInItsScopeAndItsParents) {
  Config config;
  Container app;
  app.RegisterInstance<Config>(&config);
  {
    std::unique_ptr<Container> room = app.CreateScope();
    room->Register<Model, Config>();
    // The first type is the one to build; the rest are its constructor's arguments in order. The
    // same form serves Model, which takes a reference, and Presenter, which takes pointers.
    room->Register<Presenter, Model, Config>();
    EXPECT_TRUE(lines.empty());  // nothing is built before it is asked for

    // One request builds the chain: Presenter needs a Model, which room builds first, and both
    // need the Config, which room lacks and finds in app.
    Presenter* p = room->Resolve<Presenter>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->config, &config);
    EXPECT_EQ(&p->model->config, &config);
    EXPECT_EQ(room->Resolve<Model>(), p->model);  // one shared instance
    EXPECT_EQ(room->Resolve<Presenter>(), p);
    EXPECT_EQ(app.TryResolve<Model>(), nullptr);  // the parent does not see its child's types
    EXPECT_EQ(lines, (std::vector<std::string>{"Model", "Presenter"}));
  }
  // The scope destroyed what it built, the last built first, and left the given instance alone.
  EXPECT_EQ(lines, (std::vector<std::string>{"Model", "Presenter", "~Presenter", "~Model"}));
}

TEST_F(ContainerTest, AnOwnedInstanceGoesWithItsScopeAndAChildRegistrationShadowsTheParents) {
  Config outer;
  outer.slots = 1;
  {
    Container app;
    app.RegisterInstance<Config>(&outer);
    std::unique_ptr<Container> room = app.CreateScope();
    auto own = std::make_unique<Config>();
    own->slots = 7;
    // Given as a unique_ptr, this Config belongs to room; outer was given as a plain pointer and
    // stays the test's own.
    room->RegisterInstance<Config>(std::move(own));
    room->Register<Model, Config>();
    // The lookup begins in the child, so the Model gets the 7 registered there and not the 1 of
    // outer, while app still answers with outer.
    EXPECT_EQ(room->Resolve<Model>()->config.slots, 7);
    EXPECT_EQ(app.Resolve<Config>(), &outer);
    room.reset();
    // The Model goes before the Config it refers to, though the Config was handed over ready made.
    EXPECT_EQ(lines, (std::vector<std::string>{"Model", "~Model", "~Config"}));
  }
  EXPECT_EQ(lines.size(), 3u);  // `outer` was never the container's to destroy
}

TEST_F(ContainerTest, MissingTypesAreReportedAndAnswerNothing) {
  LogCapture log;
  Container c;
  EXPECT_EQ(c.Resolve<Unknown>(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Shop::Unknown is not registered")) << log.Dump();

  // Registering succeeds although the argument is unknown; the gap shows only when the type is
  // resolved.
  c.Register<NeedsUnknown, Unknown>();
  // Without this, the error from the first lookup would satisfy the next check for Unknown.
  log.Clear();
  EXPECT_EQ(c.Resolve<NeedsUnknown>(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Shop::Unknown is not registered"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Shop::NeedsUnknown could not be built"));
  // A type that is registered but cannot be built must not be reported as unregistered, which
  // would send the reader to the wrong line.
  EXPECT_FALSE(log.Contains("Shop::NeedsUnknown is not registered"));

  // A type once missing can still be supplied later.
  Unknown u;
  c.RegisterInstance<Unknown>(&u);
  // The earlier failure is not remembered: the type is tried again and now finds its argument.
  EXPECT_NE(c.Resolve<NeedsUnknown>(), nullptr);
}

TEST_F(ContainerTest, ACircleOfConstructorsIsReportedInsteadOfRecursingForEver) {
  LogCapture log;
  Container c;
  c.Register<Egg, Chicken>();
  c.Register<Chicken, Egg>();
  // Egg asks for Chicken, which asks for Egg while that is still being built. The second request
  // is reported, and the null travels back up to the caller.
  EXPECT_EQ(c.Resolve<Egg>(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Circular dependency while building Shop::Egg")) << log.Dump();
}

TEST_F(ContainerTest, RegisteringATypeAgainReplacesItButKeepsTheOldInstanceAlive) {
  LogCapture log;
  Container c;
  c.RegisterInstance<Config>(std::make_unique<Config>());
  Config* first = c.Resolve<Config>();
  c.RegisterInstance<Config>(std::make_unique<Config>());
  // The old instance is still alive, so its address cannot have been reused and comparing the
  // pointers means something. Pointers handed out earlier stay valid too.
  EXPECT_NE(c.Resolve<Config>(), first);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Shop::Config is registered again"));
  EXPECT_TRUE(lines.empty());  // the first one is not destroyed while the scope lives
}

namespace {

// A view that records its injection.
class Injected : public Component, public IInjectable {
 public:
  std::string tag;
  Model* model = nullptr;
  explicit Injected(std::string tag = "") : tag(std::move(tag)) {}
  void Inject(Container& container) override {
    model = container.Resolve<Model>();
    Note("inject " + tag);
  }
};

// Not injectable, so InjectScene has to pass over it and leave it out of its count.
class Plain : public Component {};

// Config and Model are registered by two separate scopes, so a Model can be built only if both
// fill the same container.
class ConfigScope : public LifetimeScope {
 public:
  void Configure(Container& builder) override {
    Note("configure room");
    builder.RegisterInstance<Config>(std::make_unique<Config>());
  }
};

class ModelScope : public LifetimeScope {
 public:
  void Configure(Container& builder) override {
    Note("configure framework");
    builder.Register<Model, Config>();
  }
};

}  // namespace

TEST_F(ContainerTest, InjectSceneReachesEveryInjectableComponentInTreeOrderInactiveOnesToo) {
  auto scene = std::make_unique<Scene>("Main");
  SceneObject* stage = scene->CreateRoot("Stage");
  stage->AddComponent<Plain>();
  stage->AddComponent<Injected>("stage");
  SceneObject* window = stage->AddChild("Window");
  window->SetActive(false);
  // Face gets its component before Window does, yet is expected after it: the order follows the
  // tree, not the order of adding.
  window->AddChild("Face")->AddComponent<Injected>("face (inactive parent)");
  window->AddComponent<Injected>("window (inactive)");
  stage->AddChild("Bar")->AddComponent<Injected>("bar");
  scene->CreateRoot("Overlay")->AddComponent<Injected>("overlay");
  Scene* loaded = World::AddScene(std::move(scene));

  Config config;
  Container c;
  c.RegisterInstance<Config>(&config);
  c.Register<Model, Config>();
  // Stage, Window, Face, Bar and Overlay make five; the Plain on Stage is not counted. Model
  // appears once in the journal, built for the first view and shared by the others.
  EXPECT_EQ(c.InjectScene(*loaded), 5);
  EXPECT_EQ(lines, (std::vector<std::string>{"Model", "inject stage", "inject window (inactive)",
                                             "inject face (inactive parent)", "inject bar", "inject overlay"}));
  EXPECT_EQ(stage->GetComponent<Injected>()->model, c.Resolve<Model>());
}

TEST_F(ContainerTest, ObjectsMadeDuringInjectionAreNotInjectedTwice) {
  class Spawner : public Component, public IInjectable {
   public:
    void Inject(Container&) override {
      Note("spawner");
      // This adds an injectable component while the pass is under way. A count of 1 and a single
      // journal line show that the pass does not take it in.
      Object()->AddChild("Spawned")->AddComponent<Injected>("spawned");
    }
  };
  auto scene = std::make_unique<Scene>("Main");
  scene->CreateRoot("Root")->AddComponent<Spawner>();
  Scene* loaded = World::AddScene(std::move(scene));
  Container c;
  c.RegisterInstance<Model>(nullptr);
  EXPECT_EQ(c.InjectScene(*loaded), 1);
  EXPECT_EQ(lines, (std::vector<std::string>{"spawner"}));
}

TEST_F(ContainerTest, TheScopesOfASceneBuildOneContainerThatGoesWithTheScene) {
  auto scene = std::make_unique<Scene>("Main");
  SceneObject* root = scene->CreateRoot("Scopes");
  // The parent's scope is configured first, so Model is registered before the Config it needs.
  // That works because it is built only when the view is injected, after both scopes have had
  // their turn.
  root->AddComponent<ModelScope>();
  root->AddChild("Room")->AddComponent<ConfigScope>();
  SceneObject* hidden = scene->CreateRoot("Views");
  hidden->SetActive(false);
  auto* view = hidden->AddComponent<Injected>("view");
  Scene* loaded = World::AddScene(std::move(scene));

  Container* c = LifetimeScope::BuildScene(*loaded);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(LifetimeScope::BuildScene(*loaded), c);  // once only
  ASSERT_NE(view->model, nullptr);
  EXPECT_EQ(view->model->config.slots, 5);
  EXPECT_EQ(lines, (std::vector<std::string>{"configure framework", "configure room", "Model", "inject view"}));

  World::UpdateComponents();  // the scopes' Start finds the scene already built
  // Still the four lines from before: the update neither configures the scopes nor injects the
  // view again.
  EXPECT_EQ(lines.size(), 4u);
  World::UnloadScene(loaded);
  // Unloading the scene ends its container, which destroys the Model first and the Config it
  // refers to last.
  EXPECT_EQ(lines.back(), "~Config");
  EXPECT_EQ(lines[lines.size() - 2], "~Model");
}

TEST_F(ContainerTest, ASceneNobodyBuiltIsBuiltWhenItStarts) {
  auto scene = std::make_unique<Scene>("Main");
  scene->CreateRoot("Scopes")->AddComponent<ConfigScope>();
  scene->CreateRoot("Scope2")->AddComponent<ModelScope>();
  auto* view = scene->CreateRoot("View")->AddComponent<Injected>("view");
  World::AddScene(std::move(scene));
  // Adding the scene does not build it; the first update does, when its components start.
  EXPECT_EQ(view->model, nullptr);
  World::UpdateComponents();
  EXPECT_NE(view->model, nullptr);

  LogCapture log;
  Scene* empty = World::AddScene(std::make_unique<Scene>("Empty"));
  // With no scope in the scene there is nothing to build: the answer is null, along with a
  // warning.
  EXPECT_EQ(LifetimeScope::BuildScene(*empty), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Scene Empty has no LifetimeScope"));
}
