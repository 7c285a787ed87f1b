/*
 * Exercises the tree of scene objects and the world that runs it: lookup, lifecycle calls,
 * copying, moving between owners, references and rectangle layout. A scene is handed to
 * World::AddScene, which takes ownership, while the test keeps raw pointers into it. Waking
 * happens as the scene is added, starts and updates happen in World::UpdateComponents, and
 * destroyed objects and components are freed in World::FlushDestroyed, so the tests call these by
 * hand to look at the state between them. The world is shared by all tests of the program, and the
 * fixture resets it after each of its own.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/core/Reset.h"

using namespace Engine;

namespace {

// Records every lifecycle call into a shared journal.
class Recorder : public Component {
 public:
  // Borrowed, and null means that nothing is noted. The recorder writes even while it is
  // destroyed, so the vector has to outlive it.
  std::vector<std::string>* journal = nullptr;
  std::string tag;
  // The present tag is the fallback, so values without a tag leave it as it was.
  void Configure(const Properties& values) override { tag = values.GetString("tag", tag); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const char* what) {
    if (journal) journal->push_back(tag + ":" + what);
  }
};
ENGINE_REGISTER_COMPONENT(Recorder);

struct SceneGraph : ::testing::Test {
  // Runs after the locals of the test body are gone, so a test whose recorders would still write
  // to a local journal has to call World::Clear itself.
  void TearDown() override { ResetAll(); }
};

}  // namespace

// Paths are followed by name whatever the activity, while FindByName passes over what is inactive
// in the hierarchy. Only Window is switched off here; Title's own flag stays on, and it is hidden
// by its parent's state.
TEST_F(SceneGraph, PathLookupSeesInactiveObjectsAndNameLookupDoesNot) {
  auto scene = std::make_unique<Scene>("Test");
  SceneObject* stage = scene->CreateRoot("Stage");
  SceneObject* window = stage->AddChild("Window");
  SceneObject* title = window->AddChild("Title");
  window->SetActive(false);
  World::AddScene(std::move(scene));

  EXPECT_EQ(stage->Find("Window/Title"), title);
  EXPECT_EQ(stage->Find("Window/Missing"), nullptr);
  EXPECT_EQ(World::FindPath("Stage/Window/Title"), title);
  EXPECT_EQ(World::FindPath("Window/Title"), title);  // below a root
  EXPECT_EQ(World::FindByName("Title"), nullptr);     // inactive
  window->SetActive(true);
  EXPECT_EQ(World::FindByName("Title"), title);
  EXPECT_EQ(title->Path(), "Stage/Window/Title");
}

// Follows two recorders, parent "a" and inactive child "b", from loading to unloading, and clears
// the journal after each stage so that every comparison shows just the calls of that stage.
TEST_F(SceneGraph, LifecycleFollowsActivityAndDestruction) {
  std::vector<std::string> j;
  auto scene = std::make_unique<Scene>("Test");
  SceneObject* a = scene->CreateRoot("A");
  SceneObject* b = a->AddChild("B");
  b->SetActive(false);
  auto* ra = a->AddComponent<Recorder>();
  ra->journal = &j;
  ra->tag = "a";
  auto* rb = b->AddComponent<Recorder>();
  rb->journal = &j;
  rb->tag = "b";
  EXPECT_TRUE(j.empty()) << "nothing wakes before the scene is loaded";

  World::AddScene(std::move(scene));
  // "b" is silent because its object is inactive: it is not woken until it is first shown.
  EXPECT_EQ(j, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  j.clear();
  // Two passes show that Start runs once, ahead of the first Update, and is not repeated.
  World::UpdateComponents();
  World::UpdateComponents();
  EXPECT_EQ(j, (std::vector<std::string>{"a:Start", "a:Update", "a:Update"}));
  j.clear();

  b->SetActive(true);
  World::UpdateComponents();
  // "b:Start" comes before "a:Update": a pass runs the pending starts first and the updates after
  // them, even those of objects earlier in the tree.
  EXPECT_EQ(j, (std::vector<std::string>{"b:Awake", "b:OnEnable", "b:Start", "a:Update", "b:Update"}));
  j.clear();

  a->SetActive(false);
  // Disabling takes effect inside SetActive, with no pass needed, and goes from parent to child.
  EXPECT_EQ(j, (std::vector<std::string>{"a:OnDisable", "b:OnDisable"}));
  // Switching off the parent changes only the effective state; the child's own flag stays set, so
  // the two queries differ.
  EXPECT_FALSE(b->ActiveInHierarchy());
  EXPECT_TRUE(b->ActiveSelf());
  j.clear();

  // The token expires with its object, so the test can ask whether "b" still exists without
  // touching a pointer that may dangle.
  std::weak_ptr<void> tb = b->Token();
  b->Destroy();
  EXPECT_FALSE(tb.expired()) << "destruction waits for the end of the frame";
  World::FlushDestroyed();
  EXPECT_TRUE(tb.expired());
  // No second "b:OnDisable": it was already disabled when its parent was switched off.
  EXPECT_EQ(j, (std::vector<std::string>{"b:OnDestroy"}));
  EXPECT_EQ(a->ChildCount(), 0);
  j.clear();
  World::Clear();
  EXPECT_EQ(j, (std::vector<std::string>{"a:OnDestroy"})) << "unloading ends what is left";
}

// The child is queued twice and also goes with its parent, yet the flush must free each object
// just once, whichever request it meets first.
TEST_F(SceneGraph, DestroyingParentAndChildInOneFrameIsSafe) {
  auto scene = std::make_unique<Scene>("Test");
  SceneObject* a = scene->CreateRoot("A");
  SceneObject* b = a->AddChild("B");
  World::AddScene(std::move(scene));
  b->Destroy();
  a->Destroy();
  b->Destroy();
  World::FlushDestroyed();
  EXPECT_TRUE(World::Scenes().back()->Roots().empty());
}

TEST_F(SceneGraph, CloneRebuildsComponentsFromEditorValues) {
  std::vector<std::string> j;
  auto templ = std::make_unique<SceneObject>("Rect");
  // The file name and line go with the values, as they would for a component read from a scene
  // file.
  Properties values("rect.xml", 3);
  values.Set("tag", "t");
  templ->AddComponent(ComponentRegistry::Create("Recorder"), "Recorder", &values);
  templ->AddChild("Inner")->Rect().SetAnchoredPosition({5, 6});

  auto scene = std::make_unique<Scene>("Test");
  SceneObject* root = scene->CreateRoot("Root");
  World::AddScene(std::move(scene));
  // Recorder declares no fields, so the copy can have its tag only from the values given to the
  // template's component, passed to Configure again.
  SceneObject* copy = SceneObject::Instantiate(*templ, root);
  ASSERT_NE(copy, nullptr);
  auto* rec = copy->GetComponent<Recorder>();
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->tag, "t");
  EXPECT_EQ(copy->Find("Inner")->Rect().AnchoredPosition(), Vector2(5, 6));
  EXPECT_NE(copy, templ.get());
}

// The children go from X Y Z to Z X Y and then to Z Y X. Once X has moved under Y, the root is
// left with Z and Y.
TEST_F(SceneGraph, SiblingOrderAndReparentKeepsLocalLayout) {
  auto scene = std::make_unique<Scene>("Test");
  SceneObject* root = scene->CreateRoot("Root");
  SceneObject* x = root->AddChild("X");
  SceneObject* y = root->AddChild("Y");
  SceneObject* z = root->AddChild("Z");
  World::AddScene(std::move(scene));
  z->SetAsFirstSibling();
  EXPECT_EQ(root->Child(0), z);
  x->SetAsLastSibling();
  EXPECT_EQ(root->Child(2), x);
  x->Rect().SetAnchoredPosition({10, 20});
  x->SetParent(y);
  EXPECT_EQ(x->Parent(), y);
  // The anchored position is kept as it was and now counts from the new parent, so the place on
  // the screen may change.
  EXPECT_EQ(x->Rect().AnchoredPosition(), Vector2(10, 20));
  EXPECT_EQ(root->ChildCount(), 2);
  y->SetParent(x);  // a cycle is refused
  EXPECT_EQ(y->Parent(), root);
}

TEST(Layout, AnchorsPivotAndWorldRectangles) {
  Screen::SetSize(720, 1280);
  SceneObject root("Canvas");
  // An object without a parent is laid out against the screen. Anchors at opposite corners with no
  // size delta make it fill the whole 720 by 1280.
  root.Rect().SetAnchors({0, 0}, {1, 1});
  root.Rect().SetSizeDelta({0, 0});
  EXPECT_EQ(root.Rect().WorldBounds(), Rect(0, 0, 720, 1280));

  SceneObject* face = root.AddChild("Face");
  face->Rect().SetAnchors({0.5f, 1}, {0.5f, 1});  // top centre
  face->Rect().SetPivot({0.5f, 1});
  face->Rect().SetSizeDelta({720, 900});
  face->Rect().SetAnchoredPosition({0, -80});
  // World y grows upwards. The top edge is at 1280 - 80 = 1200 and the bottom edge 900 below it,
  // at 300; the width of 720 centred on x = 360 starts at 0.
  EXPECT_EQ(face->Rect().WorldBounds(), Rect(0, 1280 - 80 - 900, 720, 900));

  SceneObject* child = face->AddChild("Child");
  child->Rect().SetAnchors({0, 0}, {1, 1});
  // Between spread anchors the size delta is added to the parent's size: 720 - 20 = 700 and 900 -
  // 20 = 880.
  child->Rect().SetSizeDelta({-20, -20});
  EXPECT_EQ(child->Rect().Size(), Vector2(700, 880));

  child->Rect().SetLocalPosition({0, 0});  // the parent's pivot
  // The child's pivot is at its centre, so its centre lands on the face's pivot at (360, 1200).
  Vector2 c = child->Rect().WorldBounds().Center();
  EXPECT_NEAR(c.x, 360, 1e-3);
  EXPECT_NEAR(c.y, 1200, 1e-3);  // the face's pivot is its top edge

  // Rotation in the scene's frame and point conversion.
  face->Rect().SetLocalRotation(30);
  child->Rect().SetWorldRotation(90);
  // The parent already turns by 30, so a world rotation of 90 leaves 60 for the child itself.
  EXPECT_NEAR(child->Rect().LocalRotation(), 60, 1e-4);
  Vector2 p = child->Rect().LocalToWorld({10, 0});
  Vector2 back = child->Rect().WorldToLocal(p);
  EXPECT_NEAR(back.x, 10, 1e-3);
  EXPECT_NEAR(back.y, 0, 1e-3);
  face->Rect().SetLocalScale(2);
  // The child's own scale is still 1, so the factor of 2 comes from the face alone.
  EXPECT_EQ(child->Rect().LossyScale(), Vector2(2, 2));
}

TEST(Layout, OffsetsStretchARegionOverItsParentWhateverThePivot) {
  // A tap region stretched over its target and grown by 20 units on every side.
  Screen::SetSize(720, 1280);
  SceneObject target("Target");
  target.Rect().SetPivot({0.3f, 0.7f});
  target.Rect().SetSizeDelta({200, 100});
  target.Rect().SetAnchoredPosition({40, -30});
  Rect bounds = target.Rect().WorldBounds();
  // The pivot is the point that anchored position refers to, so an offset setter that left it out
  // of the sum would pass for some of these pivots and fail for others.
  for (Vector2 pivot : {Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(0.2f, 0.8f), Vector2(1, 1)}) {
    SCOPED_TRACE(testing::Message() << "pivot " << pivot.x << "," << pivot.y);
    SceneObject* region = target.AddChild("Region");
    region->Rect().SetPivot(pivot);
    region->Rect().SetAnchoredPosition({7, -3});  // whatever the template had
    region->Rect().SetSizeDelta({55, 66});
    // With the anchors on the parent's corners, the minimum offset places the lower-left corner
    // against the parent's and the maximum offset the upper-right one. Offsets of -20 and 20 turn
    // 200 by 100 into 240 by 140.
    region->Rect().SetAnchors({0, 0}, {1, 1});
    region->Rect().SetOffsetMin({-20, -20});
    region->Rect().SetOffsetMax({20, 20});
    Rect r = region->Rect().WorldBounds();
    EXPECT_NEAR(r.x, bounds.x - 20, 1e-3);
    EXPECT_NEAR(r.y, bounds.y - 20, 1e-3);
    EXPECT_NEAR(r.XMax(), bounds.XMax() + 20, 1e-3);
    EXPECT_NEAR(r.YMax(), bounds.YMax() + 20, 1e-3);
    EXPECT_NEAR(region->Rect().OffsetMin().x, -20, 1e-4);
    EXPECT_NEAR(region->Rect().OffsetMax().y, 20, 1e-4);
    // Moving the lower-left edges leaves the upper-right ones where they were.
    region->Rect().SetOffsetMin({0, 5});
    // Only two edges have moved: the region is now 200 + 20 = 220 wide and 100 - 5 + 20 = 115
    // high.
    Rect moved = region->Rect().WorldBounds();
    EXPECT_NEAR(moved.x, bounds.x, 1e-3);
    EXPECT_NEAR(moved.y, bounds.y + 5, 1e-3);
    EXPECT_NEAR(moved.XMax(), r.XMax(), 1e-3);
    EXPECT_NEAR(moved.YMax(), r.YMax(), 1e-3);
    // Detach hands back the ownership, and dropping the result frees the region before the next
    // pivot adds its own.
    region->Detach();
  }
}

TEST(Layout, ScreenPointToLocalPointUndoesRotationScaleAndPivot) {
  Screen::SetSize(720, 1280);
  SceneObject canvas("Canvas");
  canvas.Rect().SetAnchors({0, 0}, {1, 1});
  canvas.Rect().SetSizeDelta({0, 0});
  canvas.Rect().SetLocalScale(1.5f);
  SceneObject* picture = canvas.AddChild("Picture");
  picture->Rect().SetSizeDelta({200, 100});
  picture->Rect().SetPivot({0.25f, 0.75f});
  picture->Rect().SetLocalRotation(-20);
  Rect r = picture->Rect().GetRect();
  // The pointer on the picture's upper-right corner, as the screen sees it.
  Vector2 screen = picture->Rect().WorldCorners()[2];
  // Starts away from the right answer, so the checks below prove that the call wrote it.
  Vector2 local{-1, -1};
  ASSERT_TRUE(picture->Rect().ScreenPointToLocalPoint(screen, local));
  // Local points count from the pivot. The upper-right corner is at (150, 25), so 150 / 200 + 0.25
  // and 25 / 100 + 0.75 both give 1.
  EXPECT_NEAR(local.x / r.width + 0.25f, 1, 1e-4) << "fractions of the picture from its lower left";
  EXPECT_NEAR(local.y / r.height + 0.75f, 1, 1e-4);

  picture->Rect().SetLocalScale(Vector3(1, 0, 1));  // squashed flat: no point maps into it
  // A failed conversion must leave the caller's point alone, which these two numbers show.
  local = {3, 4};
  EXPECT_FALSE(picture->Rect().ScreenPointToLocalPoint(screen, local));
  EXPECT_EQ(local, Vector2(3, 4));
}

TEST(PropertiesTest, TypedValuesAndBadValuesNameTheFile) {
  Properties p("scenes/Title.xml", 12);
  p.Set("alpha", "0.5");
  p.Set("size", "720, 900");
  p.Set("color", "#e0703a");
  p.Set("bad", "x1");
  p.Set("list", "a; b;;c");
  EXPECT_FLOAT_EQ(p.GetFloat("alpha"), 0.5f);
  EXPECT_EQ(p.GetVector2("size"), Vector2(720, 900));
  EXPECT_NEAR(p.GetColor("color").r, 0xe0 / 255.0f, 1e-6);
  // Entries are split at semicolons and trimmed, and the blank one between ";;" is dropped, so the
  // list has three entries and not four.
  EXPECT_EQ(p.GetList("list"), (std::vector<std::string>{"a", "b", "c"}));
  LogCapture log;
  // Text that is no number gives the caller's fallback, and the error names the file and line that
  // the properties were made with.
  EXPECT_EQ(p.GetInt("bad", 7), 7);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "scenes/Title.xml:12")) << log.Dump();
}

namespace {
class Thrower : public Component {
 public:
  // Has to be set before the first update, which writes through it unchecked.
  int* updates = nullptr;
  void Update() override {
    // Counts before it throws, so the number shows that the update was reached.
    ++*updates;
    throw std::runtime_error("broken subscriber");
  }
};
}  // namespace

TEST_F(SceneGraph, AThrowingUpdateIsLoggedAndTheOthersStillRun) {
  int a = 0, b = 0;
  auto scene = std::make_unique<Scene>("Test");
  scene->CreateRoot("A")->AddComponent<Thrower>()->updates = &a;
  scene->CreateRoot("B")->AddComponent<Thrower>()->updates = &b;
  World::AddScene(std::move(scene));
  LogCapture log;
  World::UpdateComponents();
  EXPECT_EQ(a, 1);
  // "B" was still updated after "A" had thrown, so the exception ended one component's call and
  // not the whole pass.
  EXPECT_EQ(b, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "broken subscriber")) << log.Dump();
}

TEST_F(SceneGraph, ADestroyedComponentLeavesItsObjectAtTheEndOfTheFrame) {
  std::vector<std::string> j;
  auto scene = std::make_unique<Scene>("Test");
  SceneObject* a = scene->CreateRoot("A");
  auto* gone = a->AddComponent<Recorder>();
  gone->journal = &j;
  gone->tag = "gone";
  auto* kept = a->AddComponent<Recorder>();
  kept->journal = &j;
  kept->tag = "kept";
  World::AddScene(std::move(scene));
  j.clear();
  std::weak_ptr<void> token = gone->Token();
  gone->Destroy();
  gone->Destroy();
  // The component still exists after two calls of Destroy, and the journal below holds one
  // OnDisable and one OnDestroy in spite of the second call.
  EXPECT_FALSE(token.expired());
  World::FlushDestroyed();
  EXPECT_TRUE(token.expired());
  EXPECT_EQ(j, (std::vector<std::string>{"gone:OnDisable", "gone:OnDestroy"}));
  // Both are of the same class, so the lookup has to pass from the removed one to the one that
  // stays.
  EXPECT_EQ(a->GetComponent<Recorder>(), kept);
  EXPECT_TRUE(a->ActiveInHierarchy());
  // `kept` writes to `j` as it is unloaded, so the scene has to go while `j` is alive and not in
  // TearDown.
  World::Clear();
}

namespace {
// Joins the names without a separator; with names of one letter, the result shows the order at a
// glance.
std::string Names(const std::vector<std::unique_ptr<SceneObject>>& list) {
  std::string out;
  for (auto& o : list) out += o->Name();
  return out;
}
}  // namespace

TEST_F(SceneGraph, ChildrenAndRootsMoveOutAndWithinTheirOwners) {
  Scene* scene = World::AddScene(std::make_unique<Scene>("Test"));
  SceneObject* parent = scene->CreateRoot("P");
  for (const char* n : {"a", "b", "c", "d"}) parent->AddChild(n);
  for (const char* n : {"Q", "R"}) scene->CreateRoot(n);

  // Reordering, both ways and clamped.
  parent->Find("a")->SetSiblingIndex(2);
  // The index counts in the list without the moved object: taking "a" out leaves "bcd", and
  // position 2 in that is before "d".
  EXPECT_EQ(Names(parent->Children()), "bcad");
  parent->Find("d")->SetSiblingIndex(0);
  EXPECT_EQ(Names(parent->Children()), "dbca");
  parent->Find("b")->SetSiblingIndex(99);
  // An index past the end is clamped to the last place.
  EXPECT_EQ(Names(parent->Children()), "dcab");
  scene->Find("R")->SetSiblingIndex(0);
  EXPECT_EQ(Names(scene->Roots()), "RPQ");

  // Taking out: a child, a root, and something the scene does not hold.
  std::unique_ptr<SceneObject> c = parent->Find("c")->Detach();
  ASSERT_NE(c, nullptr);
  // The caller now owns "c" with its subtree, and it belongs to no parent.
  EXPECT_EQ(c->Parent(), nullptr);
  EXPECT_EQ(Names(parent->Children()), "dab");
  std::unique_ptr<SceneObject> q = scene->RemoveRoot(scene->Find("Q"));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->GetScene(), nullptr);
  EXPECT_EQ(Names(scene->Roots()), "RP");
  // A refused removal returns null and leaves "a" under its parent, as the order "aRb" further
  // down confirms.
  EXPECT_EQ(scene->RemoveRoot(parent->Find("a")), nullptr) << "a child is not a root";
  EXPECT_EQ(scene->RemoveRoot(q.get()), nullptr);

  // Moving between owners keeps the object alive and in order.
  parent->Find("d")->SetParent(nullptr);
  // With a null parent the object becomes the last root of its scene.
  EXPECT_EQ(Names(scene->Roots()), "RPd");
  scene->Find("R")->SetParent(parent, 1);
  EXPECT_EQ(Names(parent->Children()), "aRb");
  World::DontDestroyOnLoad(parent->Find("b"));
  // "b" is only a child, so the whole tree it belongs to moves to the persistent scene: its root
  // "P" arrives there with all its children.
  EXPECT_EQ(Names(World::PersistentScene()->Roots()), "P");
  EXPECT_EQ(Names(scene->Roots()), "d");

  // Destroying takes it out of its owner at the end of the frame.
  SceneObject* persistent = World::PersistentScene()->Roots()[0].get();
  persistent->Find("a")->Destroy();
  scene->Find("d")->Destroy();
  World::FlushDestroyed();
  EXPECT_EQ(Names(persistent->Children()), "Rb");
  EXPECT_EQ(Names(scene->Roots()), "");
}

namespace {
// A component with declared fields only: the copy must take their current values.
class Dial : public Component {
 public:
  float turn = 0;
  std::vector<Color> marks;
  ObjectRef needle;
  // One list serves both uses: values from a file are read into the fields under these names, and
  // a copy takes its values through them. A field left out here would be missed by both.
  void DescribeFields(Fields& f) override { f.Add("turn", turn).Add("marks", marks).Add("needle", needle); }
};
ENGINE_REGISTER_COMPONENT(Dial);
}  // namespace

// What earlier copies dropped: the active flag of an inner object, the rotation, a disabled
// component, and values changed since the file was read.
TEST_F(SceneGraph, CloneKeepsActivityRotationEnabledFlagsAndCurrentFieldValues) {
  SceneObject original("Gauge");
  original.Rect().SetLocalRotation(30);
  SceneObject* inner = original.AddChild("Inner");
  inner->SetActive(false);
  inner->Rect().SetLocalRotation(-45);
  Properties values("gauge.xml", 4);
  values.Set("turn", "0.5");
  values.Set("marks", "#ff0000; #00ff00");
  values.Set("needle", "../Inner");
  // AddComponent takes over the component and returns a plain Component pointer, hence the cast.
  auto* dial = static_cast<Dial*>(original.AddComponent(ComponentRegistry::Create("Dial"), "Dial", &values));
  ASSERT_EQ(dial->marks.size(), 2u);
  // Differs from the 0.5 in the values, so a copy rebuilt from the file's text alone would be
  // caught.
  dial->turn = 0.75f;
  dial->SetEnabled(false);
  original.AddComponent(ComponentRegistry::Create("Recorder"), "Recorder");

  std::unique_ptr<SceneObject> copy = original.Clone();
  EXPECT_EQ(copy->Rect().LocalRotation(), 30);
  SceneObject* copiedInner = copy->Find("Inner");
  ASSERT_NE(copiedInner, nullptr);
  EXPECT_FALSE(copiedInner->ActiveSelf());
  EXPECT_EQ(copiedInner->Rect().LocalRotation(), -45);
  auto* copiedDial = copy->GetComponent<Dial>();
  ASSERT_NE(copiedDial, nullptr);
  EXPECT_FALSE(copiedDial->Enabled());
  EXPECT_EQ(copiedDial->turn, 0.75f);
  EXPECT_EQ(copiedDial->marks, dial->marks);
  // The reference is copied as its path and not as the object it points to, so the copy can
  // resolve it from its own place.
  EXPECT_EQ(copiedDial->needle.Path(), "../Inner");
  // The copy still knows the file and line its values came from, even though `turn` no longer
  // matches them.
  EXPECT_EQ(copiedDial->EditorValues().Where(), "gauge.xml:4");
  EXPECT_NE(copy->GetComponent<Recorder>(), nullptr) << "a component without fields is copied too";
}

// Object references: relative with "..", from a root, and out of a detached tree through `outside`.
TEST_F(SceneGraph, ObjectReferencesResolveRelativeFromARootAndOutOfADetachedTree) {
  auto scene = std::make_unique<Scene>("Test");
  SceneObject* canvas = scene->CreateRoot("Canvas");
  SceneObject* shelf = canvas->AddChild("Shelf");
  SceneObject* box = shelf->AddChild("Box");
  SceneObject* lid = box->AddChild("Lid");
  SceneObject* other = scene->CreateRoot("Other");
  World::AddScene(std::move(scene));
  struct Case {
    const char* path;
    SceneObject* expected;
  } cases[] = {
      {"Lid", lid},           {"..", shelf},        {"../Box/Lid", lid},
      {"../../Shelf", shelf}, {"/Other", other},    {"/Canvas/Shelf/Box", box},
      {"./Lid", lid},         {"../Nope", nullptr}, {"../../../..", nullptr},
      {"/Nope/Box", nullptr}, {"", nullptr},
  };
  // Each path starts at Box. "../../Shelf" climbs to Shelf and Canvas and comes down again, while
  // "../../../.." climbs past the root and finds nothing, as does the empty path. Resolve reports
  // the same outcome that Get then holds.
  for (const Case& c : cases) {
    ObjectRef ref(c.path);
    EXPECT_EQ(ref.Resolve(*box), c.expected != nullptr) << c.path;
    EXPECT_EQ(ref.Get(), c.expected) << c.path;
  }
  // A copy about to be placed under the shelf: ".." from its root climbs to the shelf.
  SceneObject detached("Copy");
  ObjectRef up("../Box/Lid");
  // A detached object has no parent for ".." to reach. With the shelf given as the outside, ".."
  // means the shelf, and "Box/Lid" is followed from there.
  EXPECT_FALSE(up.Resolve(detached));
  EXPECT_TRUE(up.Resolve(detached, shelf));
  EXPECT_EQ(up.Get(), lid);
  ObjectRef fromRoot("/Other");
  EXPECT_TRUE(fromRoot.Resolve(detached, shelf));
  // The reference reads empty once its object is gone.
  lid->Destroy();
  World::FlushDestroyed();
  // `up` was resolved before the lid was destroyed and is not resolved again, so it notices by
  // itself that its object is gone and does not dangle.
  EXPECT_EQ(up.Get(), nullptr);
}
