/*
 * Writes small scene and template files into a scratch asset folder, or passes XML as a string,
 * builds the objects through SceneManager, SceneLoader or Templates, and then looks at names,
 * rectangles, components and logged messages. Probe, Panel and Title are test components that
 * record what the loader did with them: values received, references found on waking, actions
 * called. The SceneFiles fixture gives each test its own folder, reset engine state and made-up
 * sprite bounds, and puts the old asset root back. Tests on bad input look for a logged error and
 * for what is left of the scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Actions.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteInfo.h"
#include "engine/ui/Text.h"
#include "engine/core/Reset.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Keeps its editor values and notes when it woke up.
class Probe : public Component {
 public:
  std::string label;
  // Starts at 0, while Configure falls back to -1, so an element without a count attribute can be
  // told from a Probe that was never configured.
  int count = 0;
  bool awake = false;
  void Configure(const Properties& values) override {
    label = values.GetString("label");
    count = values.GetInt("count", -1);
  }
  void Awake() override { awake = true; }
};
// Registers the class under its name, which is the element name the XML below uses; without it a
// Probe element would be an unknown component class.
ENGINE_REGISTER_COMPONENT(Probe);

// Names other objects, a template and a list of pictures and templates; notes what it sees on waking.
class Panel : public Component {
 public:
  ObjectRef label;
  TemplateRef row;
  std::vector<AssetRef> pieces;
  std::vector<Color> colours;
  std::vector<bool> lit;
  // Filled in Awake only. It shows whether the reference could already be followed at that moment,
  // which a later label.Get() could not show.
  SceneObject* labelAtAwake = nullptr;
  void DescribeFields(Fields& f) override {
    // The strings are the attribute names in the XML, and the members receive the parsed values;
    // lists are written in the file with semicolons between the items.
    f.Add("label", label).Add("row", row).Add("pieces", pieces).Add("colours", colours).Add("lit", lit);
  }
  void Awake() override { labelAtAwake = label.Get(); }
};
ENGINE_REGISTER_COMPONENT(Panel);

// The operations scene files name on buttons and triggers.
class Title : public Component {
 public:
  std::vector<std::string> calls;
  // Writes down the object's name as well, because the menu test has two Titles and must know
  // which one was called.
  void NewClick() { calls.push_back("new:" + Object()->Name()); }
  void Press() { calls.push_back("down"); }
  void Release() { calls.push_back("up"); }
};
ENGINE_REGISTER_COMPONENT(Title);
ENGINE_REGISTER_ACTION(Title, NewClick);
ENGINE_REGISTER_ACTION(Title, Press);
ENGINE_REGISTER_ACTION(Title, Release);

// A scratch asset folder for the files a test needs; the previous folder comes back afterwards.
struct SceneFiles : ::testing::Test {
  fs::path dir;
  std::string previousRoot;
  void SetUp() override {
    // Read first, since SetRoot below replaces it. The process id and the test name in the
    // folder's name keep tests apart, also when several processes run at once.
    previousRoot = Assets::Root();
    dir = fs::temp_directory_path() / ("karv_scene_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "templates");
    Assets::SetRoot(dir.string());
    ResetAll();
    // Two elements of one drawing, as the renderer would report them (y down from the top-left).
    SpriteInfo::SetProvider([](const std::string& sprite, Rect& bounds) {
      // Bounds are x, y, width, height: #Knob spans 500 to 560 across and 400 to 500 down. A name
      // not in the list returns false, which is what the missing sprite element case needs.
      if (sprite == "art/door.svg") bounds = Rect(0, 0, 720, 900);
      else if (sprite == "art/door.svg#Knob") bounds = Rect(500, 400, 60, 100);
      else if (sprite == "art/door.svg#Can") bounds = Rect(40, 700, 120, 160);
      else return false;
      return true;
    });
  }
  // Engine state is reset first, while the asset root still points at the scratch folder; the
  // folder is deleted last, after the root has been set back.
  void TearDown() override {
    ResetAll();
    SpriteInfo::SetProvider(nullptr);
    Assets::SetRoot(previousRoot);
    fs::remove_all(dir);
  }
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // next line loads it. Folders are not created: only dir, scenes and templates exist.
  void Write(const std::string& relative, const std::string& text) { std::ofstream(dir / relative) << text; }
  static Rect WorldRect(const std::string& path) {
    SceneObject* o = World::FindPath(path);
    // EXPECT_NE and not ASSERT_NE, because a gtest ASSERT can only return from a void function. A
    // path that is not found is recorded as a failure and gives a default rectangle.
    EXPECT_NE(o, nullptr) << path;
    return o ? o->Rect().WorldBounds() : Rect();
  }
};

void ExpectRect(Rect actual, Rect expected) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f);
  EXPECT_NEAR(actual.y, expected.y, 0.01f);
  EXPECT_NEAR(actual.width, expected.width, 0.01f);
  EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

}  // namespace

TEST_F(SceneFiles, BuildsObjectsLayoutAndComponentsWithEditorValues) {
  Write("scenes/Room.xml", R"(<?xml version="1.0"?>
<scene>
  <object name="Canvas" anchor="stretch">
    <object name="Bar" anchor="top-stretch" pivot="0.5,1" size="0,100"/>
    <object name="Box" anchor="bottom-left" pivot="0,0" pos="10,20" size="200,50" rotation="90" scale="2">
      <Probe label="first" count="3"/>
    </object>
    <object name="Hidden" active="false">
      <Text size="40"><![CDATA[<b>Hello</b> "world"]]></Text>
    </object>
  </object>
  <object name="Second" scale="1,0.5">
    <Text>
      Plain &lt;i&gt;text&lt;/i&gt;
    </Text>
  </object>
</scene>
)");
  ASSERT_TRUE(SceneManager::LoadScene("Room"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Room");
  ASSERT_EQ(World::FindScene("Room")->Roots().size(), 2u);

  ExpectRect(WorldRect("Canvas"), Rect(0, 0, 720, 1280));
  // World y runs upwards: the top edge of the canvas is 1280, and with pivot y at 1 the 100 high
  // bar hangs from it, so it starts at 1180.
  ExpectRect(WorldRect("Canvas/Bar"), Rect(0, 1180, 720, 100));
  SceneObject* box = World::FindPath("Canvas/Box");
  EXPECT_EQ(box->Rect().LocalRotation(), 90);
  // One number scales all three axes; a pair, as on Second, sets x and y and leaves z at 1.
  EXPECT_EQ(box->Rect().LocalScale(), Vector3(2, 2, 2));
  EXPECT_EQ(box->Rect().AnchoredPosition(), Vector2(10, 20));
  EXPECT_EQ(World::FindPath("Second")->Rect().LocalScale(), Vector3(1, 0.5f, 1));
  EXPECT_EQ(World::FindPath("Second")->GetComponent<Text>()->GetText(), "Plain <i>text</i>");

  Probe* probe = box->GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->label, "first");
  EXPECT_EQ(probe->count, 3);
  EXPECT_TRUE(probe->awake);
  EXPECT_EQ(probe->ClassName(), "Probe");
  EXPECT_EQ(probe->EditorValues().Where(), "scenes/Room.xml:6");

  SceneObject* hidden = World::FindPath("Canvas/Hidden");
  EXPECT_FALSE(hidden->ActiveSelf());
  Text* text = hidden->GetComponent<Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), "<b>Hello</b> \"world\"");
  EXPECT_EQ(text->FontSize(), 40);
}

TEST_F(SceneFiles, InstancesCopyATemplateLoadedOnceWithTheirOwnNameAndLayout) {
  Write("templates/Slot.xml", R"(<object name="Slot" size="88,88">
  <Probe label="slot"/>
  <object name="Icon" anchor="stretch"><Image sprite="art/icons.svg#None"/></object>
</object>)");
  Write("scenes/Bar.xml", R"(<scene>
  <object name="Bar" anchor="stretch">
    <instance template="templates/Slot.xml" name="ItemSlot0" anchor="left" pos="50,0"/>
    <instance template="templates/Slot.xml" name="ItemSlot1" anchor="left" pos="150,0" active="false">
      <Text text="extra"/>
    </instance>
  </object>
</scene>)");
  ASSERT_TRUE(SceneManager::LoadScene("Bar"));
  SceneObject* a = World::FindPath("Bar/ItemSlot0");
  SceneObject* b = World::FindPath("Bar/ItemSlot1");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->GetComponent<Probe>()->label, "slot");
  EXPECT_TRUE(a->GetComponent<Probe>()->awake);
  EXPECT_NE(a->Find("Icon"), nullptr);
  EXPECT_FALSE(b->ActiveSelf());
  EXPECT_NE(b->GetComponent<Text>(), nullptr);
  // The left anchor is the middle of the left edge, (0, 640). With pos 50,0 and the default centre
  // pivot, the 88 by 88 slot starts at 50 - 44 = 6 and 640 - 44 = 596.
  ExpectRect(a->Rect().WorldBounds(), Rect(6, 596, 88, 88));

  // The template is read once: changing the file does not change later copies.
  const SceneObject* original = Templates::Get("templates/Slot.xml");
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(original->Name(), "Slot");
  Write("templates/Slot.xml", "<object name=\"Changed\"/>");
  SceneObject* copy = Templates::Instantiate("templates/Slot.xml", a);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "Slot");
  EXPECT_EQ(copy->Parent(), a);
  // Without a parent the copy becomes a root of the active scene, and wakes up there.
  SceneObject* root = Templates::Instantiate("templates/Slot.xml");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetScene(), SceneManager::ActiveScene());
  EXPECT_TRUE(root->GetComponent<Probe>()->awake);
}

TEST_F(SceneFiles, IntoAddsObjectsDeepInsideAnInstanceBeforeTheNamedChildAndReportsWhatItCannotPlace) {
  Write("templates/Frame.xml", R"(<object name="Frame">
  <object name="Stage"><object name="Window"><object name="Shade"/><object name="Close"/></object></object>
</object>)");
  Write("scenes/Room.xml", R"(<scene>
  <instance template="templates/Frame.xml">
    <into path="Stage/Window" before="Close"><object name="LockA"/><object name="LockB"/></into>
    <into path="Stage"><object name="Face"/></into>
    <into path="Stage/Nowhere"><object name="Lost"/></into>
    <into path="Stage/Window" before="Missing"><object name="Last"/></into>
  </instance>
</scene>)");
  LogCapture log;
  ASSERT_TRUE(SceneManager::LoadScene("Room"));
  SceneObject* window = World::FindPath("Frame/Stage/Window");
  ASSERT_NE(window, nullptr);
  std::vector<std::string> names;
  for (const auto& child : window->Children()) names.push_back(child->Name());
  // The two locks go before Close in the order written, not reversed, and Last, whose before names
  // no child, is put at the end instead of being lost.
  EXPECT_EQ(names, (std::vector<std::string>{"Shade", "LockA", "LockB", "Close", "Last"}));
  EXPECT_NE(World::FindPath("Frame/Stage/Face"), nullptr);
  EXPECT_EQ(World::FindPath("Frame/Lost"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Room.xml:5: <into> names no object")) << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "before=\"Missing\" is not a child of Stage/Window")) << log.Dump();
}

TEST_F(SceneFiles, SpriteBoundsGiveTheRectangleUnlessTheFileSetsOne) {
  Write("scenes/Door.xml", R"(<scene>
  <object name="Face" anchor="bottom-left" pivot="0,0" pos="0,100" size="720,900">
    <object name="Base"><Image sprite="art/door.svg"/></object>
    <object name="KnobRect" sprite-rect="art/door.svg#Knob"/>
    <object name="Can" pivot="0,0"><Image sprite="art/door.svg#Can"/></object>
    <object name="Placed" pos="5,5" size="10,10"><Image sprite="art/door.svg#Can"/></object>
  </object>
</scene>)");
  ASSERT_TRUE(SceneManager::LoadScene("Door"));
  ExpectRect(WorldRect("Face/Base"), Rect(0, 100, 720, 900));
  // Knob: x 500..560, y 400..500 from the top of a 900 high face whose bottom is at 100.
  ExpectRect(WorldRect("Face/KnobRect"), Rect(500, 100 + 900 - 500, 60, 100));
  // A pivot set in the file keeps the picture in place.
  ExpectRect(WorldRect("Face/Can"), Rect(40, 100 + 900 - 860, 120, 160));
  EXPECT_EQ(World::FindPath("Face/Can")->Rect().Pivot(), Vector2(0, 0));
  // A pos and size in the file win over the picture's bounds. The default anchor is the middle of
  // Face, (360, 550); pos 5,5 and half of the 10 by 10 size cancel out, which leaves 360, 550.
  ExpectRect(WorldRect("Face/Placed"), Rect(360, 550, 10, 10));
}

TEST_F(SceneFiles, AnInstanceKeepsItsTemplateRootsRectangleUnlessItSetsOne) {
  Write("templates/Can.xml",
        R"(<object name="Can" pivot="0,0" pos="10,20" size="30,40"><Image sprite="art/door.svg#Can"/></object>)");
  Write("templates/Bare.xml", R"(<object name="Bare"><Image sprite="art/door.svg#Can"/></object>)");
  Write("scenes/Shelf.xml", R"(<scene>
  <object name="Face" anchor="bottom-left" pivot="0,0" pos="0,100" size="720,900">
    <instance template="templates/Can.xml"/>
    <instance template="templates/Can.xml" name="Moved" pos="50,60"/>
    <instance template="templates/Can.xml" name="Fitted" sprite-rect="art/door.svg#Can"/>
    <instance template="templates/Bare.xml"/>
  </object>
</scene>)");
  ASSERT_TRUE(SceneManager::LoadScene("Shelf"));
  // The template root keeps its own numbers: from the middle of Face at (360, 550), pos 10,20
  // gives (370, 570). The picture's bounds are not used, because the template sets a rectangle.
  ExpectRect(WorldRect("Face/Can"), Rect(370, 570, 30, 40));
  ExpectRect(WorldRect("Face/Moved"), Rect(410, 610, 30, 40));
  ExpectRect(WorldRect("Face/Fitted"), Rect(40, 100 + 900 - 860, 120, 160));
  // A template root without a rectangle of its own took its picture's when the template was read.
  ExpectRect(WorldRect("Face/Bare"), Rect(40, 100 + 900 - 860, 120, 160));
}

// Every kind of damage is reported with the file and line, and the rest of the file is still built.
TEST_F(SceneFiles, BadInputIsReportedWithFileAndLineAndTheRestIsBuilt) {
  struct Case {
    const char* what;
    const char* xml;
    const char* message;   // must appear in an error line
    const char* survivor;  // an object that must still be there
  };
  const Case cases[] = {
      {"unknown component", "<scene>\n<object name=\"A\">\n  <NoSuchThing x=\"1\"/>\n</object>\n</scene>",
       "Bad.xml:3: unknown component class NoSuchThing", "A"},
      {"bad number", "<scene>\n<object name=\"A\">\n<Probe count=\"three\"/>\n</object>\n</scene>",
       "Bad.xml:3: attribute count=\"three\" is not an integer", "A"},
      {"bad layout value", "<scene>\n<object name=\"A\" pos=\"1\"/>\n<object name=\"B\"/>\n</scene>",
       "Bad.xml:2: attribute pos=\"1\" is not a pair", "B"},
      {"unknown anchor", "<scene>\n\n<object name=\"A\" anchor=\"middle-ish\"/>\n</scene>",
       "Bad.xml:3: unknown anchor preset", "A"},
      {"missing sprite element", "<scene>\n<object name=\"A\" sprite-rect=\"art/door.svg#Nope\"/>\n</scene>",
       "Bad.xml:2: sprite-rect art/door.svg#Nope", "A"},
      {"missing template",
       "<scene>\n<object name=\"A\">\n<instance template=\"templates/Gone.xml\"/>\n</object>\n</scene>",
       "Bad.xml:3: template templates/Gone.xml could not be loaded", "A"},
      {"malformed XML", "<scene>\n<object name=\"A\"/>\n<object name=\"B\">\n</scene>", "Bad.xml:4: malformed XML",
       "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    std::unique_ptr<Scene> scene = SceneLoader::LoadString(c.xml, "Bad", "scenes/Bad.xml");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << log.Dump();
    EXPECT_NE(scene->Find(c.survivor), nullptr) << log.Dump();
  }
}

TEST_F(SceneFiles, AbsurdlyDeepNestingIsCutOffWithAMessage) {
  std::string xml = "<scene>";
  for (int i = 0; i < 5000; ++i) xml += "<object name=\"N\">";
  for (int i = 0; i < 5000; ++i) xml += "</object>";
  xml += "</scene>";
  LogCapture log;
  std::unique_ptr<Scene> scene = SceneLoader::LoadString(xml, "Deep", "scenes/Deep.xml");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "nested deeper than")) << log.Dump();
  ASSERT_EQ(scene->Roots().size(), 1u);
  int depth = 0;
  // Each step goes to the first child, so depth counts the steps below the root: 200 steps mean
  // 201 objects in the chain, the root being level 0 here.
  for (const SceneObject* o = scene->Roots()[0].get(); o->ChildCount() > 0; o = o->Child(0)) ++depth;
  EXPECT_EQ(depth, 200);
}

TEST_F(SceneFiles, AMissingSceneFileLeavesTheCurrentSceneInPlace) {
  Write("scenes/Here.xml", "<scene><object name=\"Stay\"/></scene>");
  ASSERT_TRUE(SceneManager::LoadScene("Here"));
  LogCapture log;
  // A false return has to mean that nothing was changed: the active scene and its objects are the
  // ones from before the call.
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere.xml")) << log.Dump();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Here");
  EXPECT_NE(World::FindPath("Stay"), nullptr);
}

TEST_F(SceneFiles, ASceneChangeKeepsThePersistentAndTheOverlayScenes) {
  Write("scenes/First.xml", "<scene><object name=\"FirstRoot\"/></scene>");
  Write("scenes/Second.xml", "<scene><object name=\"SecondRoot\"/></scene>");
  ASSERT_TRUE(SceneManager::LoadScene("First"));
  World::OverlayScene()->CreateRoot("Banner");
  // Objects of the persistent scene live outside the scene that LoadScene replaces, so Managers
  // must still be found after Second is loaded, while FirstRoot is gone.
  World::DontDestroyOnLoad(World::PersistentScene()->CreateRoot("Managers"));
  ASSERT_TRUE(SceneManager::LoadScene("Second"));
  EXPECT_EQ(World::FindPath("FirstRoot"), nullptr);
  EXPECT_NE(World::FindPath("SecondRoot"), nullptr);
  EXPECT_NE(World::FindPath("Managers"), nullptr);
  ASSERT_NE(World::FindPath("Banner"), nullptr) << "what the overlay shows outlives the scene";
  // The last scene in the list is drawn on top, so the newly loaded one has to be placed before
  // the overlay.
  EXPECT_EQ(World::Scenes().back().get(), World::OverlayScene()) << "and is still drawn over the new scene";
}

TEST_F(SceneFiles, ATemplateThatIncludesItselfIsRefused) {
  Write("templates/Loop.xml", "<object name=\"L\">\n<instance template=\"templates/Loop.xml\"/>\n</object>");
  LogCapture log;
  // The inner instance meets Loop.xml while it is still being read. Only that instance is dropped,
  // so Get still returns the outer object, without children.
  const SceneObject* t = Templates::Get("templates/Loop.xml");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->ChildCount(), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "templates/Loop.xml:2: template templates/Loop.xml includes itself"))
      << log.Dump();
}

TEST_F(SceneFiles, ReferencesAreFoundBeforeAwakeAndCopiesOfATemplateFindTheirOwnObjects) {
  Write("templates/Card.xml", R"(<object name="Card">
  <Panel label="Caption" row="templates/Row.xml" pieces="art/sheet.svg#Star; templates/Row.xml"
         colours="#ff0000; #00ff0080" lit="true; false; yes"/>
  <object name="Caption"/>
</object>)");
  Write("templates/Row.xml", R"(<object name="Row"/>)");
  Write("scenes/Cards.xml", R"(<scene>
  <object name="Canvas">
    <instance template="templates/Card.xml" name="A"/>
    <instance template="templates/Card.xml" name="B"/>
    <object name="Side"><Panel label="/Canvas/A/Caption"/></object>
    <object name="Up"><object name="Deep"><Panel label="../../B"/></object></object>
  </object>
</scene>)");
  LogCapture log;
  ASSERT_TRUE(SceneManager::LoadScene("Cards"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
  SceneObject* a = World::FindPath("Canvas/A");
  SceneObject* b = World::FindPath("Canvas/B");
  Panel* pa = a->GetComponent<Panel>();
  Panel* pb = b->GetComponent<Panel>();
  // Both copies carry the same path, Caption, and each must find the child below itself, not the
  // template's or the other copy's.
  EXPECT_EQ(pa->labelAtAwake, a->Find("Caption"));
  EXPECT_EQ(pb->labelAtAwake, b->Find("Caption"));
  EXPECT_EQ(pb->label.Path(), "Caption");
  // A leading slash starts the path at the scene's roots, so the Panel on Side reaches into A from
  // outside.
  EXPECT_EQ(World::FindPath("Canvas/Side")->GetComponent<Panel>()->label.Get(), a->Find("Caption"));
  // Relative paths count from the object that holds the Panel: one .. leads from Deep to Up, the
  // next to Canvas, and B is its child.
  EXPECT_EQ(World::FindPath("Canvas/Up/Deep")->GetComponent<Panel>()->label.Get(), b);

  EXPECT_EQ(pa->row.Path(), "templates/Row.xml");
  ASSERT_EQ(pa->pieces.size(), 2u);
  // The sprite provider of the fixture does not know art/sheet.svg, yet no error was logged: a
  // picture in a list is not looked up while loading, whereas a listed template is.
  EXPECT_TRUE(pa->pieces[0].IsPicture());
  EXPECT_TRUE(pa->pieces[1].IsTemplate());
  // Six digits mean an opaque colour; the last pair of eight is the alpha, hex 80 = 128, so 128 /
  // 255.
  EXPECT_EQ(pa->colours, (std::vector<Color>{Color(1, 0, 0, 1), Color(0, 1, 0, 128 / 255.0f)}));
  EXPECT_EQ(pa->lit, (std::vector<bool>{true, false, true}));
  SceneObject* row = Templates::Instantiate(pa->row, a);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Name(), "Row");

  // A copy made in code finds its references where it is placed, before it wakes.
  SceneObject* c = Templates::Instantiate("templates/Card.xml", World::FindPath("Canvas"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetComponent<Panel>()->labelAtAwake, c->Find("Caption"));
}

TEST_F(SceneFiles, AReferenceOrActionThatLeadsNowhereIsAnErrorNamingFileLineAndObject) {
  struct Case {
    const char* what;
    const char* component;
    const char* message;
  } cases[] = {
      {"missing object", "<Panel label=\"../Nope\"/>",
       "Refs.xml:3: no object at ../Nope (label of Panel on Root/Holder)"},
      {"missing template", "<Panel row=\"templates/Gone.xml\"/>",
       "Refs.xml:3: the template templates/Gone.xml named by row of Panel on Root/Holder could not be loaded"},
      {"missing listed template", "<Panel pieces=\"templates/Gone.xml\"/>",
       "Refs.xml:3: the template templates/Gone.xml named by pieces"},
      {"neither picture nor template", "<Panel pieces=\"sounds/Click.wav\"/>",
       "Refs.xml:3: attribute pieces=\"sounds/Click.wav\" is not a list of pictures"},
      {"unknown class", "<Button on-click=\"Nobody.NewClick\"/>", "Refs.xml:3: unknown action class Nobody"},
      {"unknown action", "<Button on-click=\"Title.Vanish\"/>", "Refs.xml:3: Title has no action Vanish"},
      {"no such component above", "<PointerTrigger on-down=\"Title.Press\"/>",
       "Refs.xml:3: no Title on Root/Holder or its ancestors"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string xml = std::string("<scene>\n<object name=\"Root\"><object name=\"Holder\">\n  ") + c.component +
                      "\n</object></object>\n</scene>";
    LogCapture log;
    std::unique_ptr<Scene> scene = SceneLoader::LoadString(xml, "Refs", "scenes/Refs.xml");
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << log.Dump();
    EXPECT_NE(scene->Find("Root/Holder"), nullptr);
  }
}

// on-click, on-down and on-up reach the nearest component of the named class, through real taps.
TEST_F(SceneFiles, ButtonsAndTriggersCallTheActionsTheFileNames) {
  Write("scenes/Menu.xml", R"(<scene>
  <object name="Canvas" anchor="stretch">
    <Title/>
    <object name="Menu" anchor="stretch">
      <Title/>
      <object name="New" anchor="bottom-left" pivot="0,0" pos="0,0" size="100,100">
        <InvisibleGraphic/><Button on-click="Title.NewClick"/>
      </object>
    </object>
    <object name="Pad" anchor="bottom-left" pivot="0,0" pos="200,0" size="100,100">
      <InvisibleGraphic/><PointerTrigger on-down="Title.Press" on-up="Title.Release"/>
    </object>
  </object>
</scene>)");
  LogCapture log;
  ASSERT_TRUE(SceneManager::LoadScene("Menu"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
  Title* menu = World::FindPath("Canvas/Menu")->GetComponent<Title>();
  Title* canvas = World::FindPath("Canvas")->GetComponent<Title>();
  Input::PointerDown({50, 50});
  Input::PointerUp({50, 50});
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"new:Menu"})) << "the nearest Title takes the click";
  EXPECT_TRUE(canvas->calls.empty());
  // Pad spans 200 to 300 across, so 250 is inside it. The calls are checked before the release,
  // because on-down has to act at the press itself.
  Input::PointerDown({250, 50});
  EXPECT_EQ(canvas->calls, (std::vector<std::string>{"down"}));
  // Released far outside Pad: on-up still goes to the trigger that took the press.
  Input::PointerUp({600, 600});
  EXPECT_EQ(canvas->calls, (std::vector<std::string>{"down", "up"}));
  // Once the component is gone the click does nothing (and does not crash).
  menu->Destroy();
  // The destruction is carried out by this flush, so the tap afterwards meets a Button whose Title
  // no longer exists.
  World::FlushDestroyed();
  Input::PointerDown({50, 50});
  Input::PointerUp({50, 50});
  // The click is not passed on to the Title on Canvas, though that is now the nearest one.
  EXPECT_EQ(canvas->calls.size(), 2u);
}

TEST_F(SceneFiles, APictureThatSwallowsTapsMeantForATappableObjectUnderItIsWarnedOf) {
  // Door spans 0 to 200 both ways, and Shade, drawn after it, covers 100 to 200 of it without a
  // handler. The others must stay silent: Backdrop lies under Door, Label has raycast off, Blocker
  // asks for taps with raycast="true", the picture in Handled has a Button above it, Hidden is
  // inactive, Apart does not overlap. Row0 and Row1 share one place until the layout group
  // arranges them, so the check must not go by their unarranged positions.
  const char* const scene = R"(<scene>
  <object name="Canvas" anchor="stretch">
    <object name="Backdrop" anchor="stretch"><Image color="#ffffff"/></object>
    <object name="Door" anchor="bottom-left" pivot="0,0" size="200,200"><InvisibleGraphic/><Button/></object>
    <object name="Shade" anchor="bottom-left" pivot="0,0" pos="100,100" size="200,200">
      <Image color="#000000"/>
    </object>
    <object name="Label" anchor="bottom-left" pivot="0,0" size="200,200"><Text raycast="false"/></object>
    <object name="Blocker" anchor="bottom-left" pivot="0,0" size="50,50"><Image raycast="true"/></object>
    <object name="Handled" anchor="bottom-left" pivot="0,0" size="200,200"><Button/><object name="Icon"><Image/></object></object>
    <object name="Hidden" active="false" anchor="stretch"><Image/></object>
    <object name="Apart" anchor="top-right" pivot="1,1" size="100,100"><Image/></object>
    <object name="List" anchor="top-left" pivot="0,1" size="200,400">
      <VerticalLayoutGroup/>
      <object name="Row0" size="200,100"><InvisibleGraphic/><Button/></object>
      <object name="Row1" size="200,100"><Image/></object>
    </object>
  </object>
</scene>)";
  LogCapture log;
  std::unique_ptr<Scene> built = SceneLoader::LoadString(scene, "Taps", "scenes/Taps.xml");
  std::vector<std::string> warnings;
  for (const LogLine& l : log.Lines())
    if (l.level == LogLevel::Warning) warnings.push_back(l.text);
  ASSERT_EQ(warnings.size(), 1u) << log.Dump();
  EXPECT_NE(
      warnings[0].find("scenes/Taps.xml:6: Canvas/Shade takes taps that nothing handles, so it swallows taps meant "
                       "for Canvas/Door under it"),
      std::string::npos)
      << warnings[0];
}

namespace {
// Levels of objects from `root` down (the root counted), without recursion.
int Height(const SceneObject& root) {
  int height = 0;
  std::vector<std::pair<const SceneObject*, int>> todo{{&root, 1}};
  while (!todo.empty()) {
    // A copy, not a reference: pop_back destroys the entry, and emplace_back may move the storage.
    auto [o, level] = todo.back();
    todo.pop_back();
    height = std::max(height, level);
    for (const auto& child : o->Children()) todo.emplace_back(child.get(), level + 1);
  }
  return height;
}

std::size_t CountObjects(const Scene& scene) {
  std::size_t count = 0;
  std::vector<const SceneObject*> todo;
  for (const auto& r : scene.Roots()) todo.push_back(r.get());
  while (!todo.empty()) {
    const SceneObject* o = todo.back();
    todo.pop_back();
    ++count;
    for (const auto& child : o->Children()) todo.push_back(child.get());
  }
  return count;
}
}  // namespace

// Each file stays under the cap, but each instances the next at its bottom: the cap holds for the
// whole chain, and the message names it.
TEST_F(SceneFiles, TheNestingCapCountsAcrossTemplates) {
  // Four files of 150 levels would make 600. The cap of 200 falls inside T1, 50 levels down, so T0
  // comes through whole.
  const int files = 4, levels = 150;
  for (int f = 0; f < files; ++f) {
    std::string xml;
    for (int i = 0; i < levels; ++i) xml += "<object name=\"T" + std::to_string(f) + "\">";
    if (f + 1 < files) xml += "<instance template=\"templates/T" + std::to_string(f + 1) + ".xml\"/>";
    for (int i = 0; i < levels; ++i) xml += "</object>";
    Write("templates/T" + std::to_string(f) + ".xml", xml);
  }
  LogCapture log;
  std::unique_ptr<Scene> scene =
      SceneLoader::LoadString("<scene><instance template=\"templates/T0.xml\"/></scene>", "Chain", "scenes/Chain.xml");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "deeper than 200 levels")) << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "templates/T0.xml > templates/T1.xml")) << log.Dump();
  ASSERT_EQ(scene->Roots().size(), 1u);
  // One above the cap, because Height counts the top object as 1, while the cap allows 200 levels
  // below it. The lower bound is T0 alone.
  EXPECT_LE(Height(*scene->Roots()[0]), 201);
  EXPECT_GE(Height(*scene->Roots()[0]), 150);

  // A template read earlier at the top is measured: instanced deep down, it is refused whole.
  ASSERT_NE(Templates::Get("templates/T3.xml"), nullptr);
  // 120 levels here and 150 in T3 would make 270. The height expected below is 120 and not 200,
  // because nothing of T3 is attached, not even the part that would fit.
  std::string deep = "<scene>";
  for (int i = 0; i < 120; ++i) deep += "<object name=\"D\">";
  deep += "<instance template=\"templates/T3.xml\"/>";
  for (int i = 0; i < 120; ++i) deep += "</object>";
  deep += "</scene>";
  scene = SceneLoader::LoadString(deep, "Deep", "scenes/Deep.xml");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "scenes/Deep.xml:1: template templates/T3.xml would nest objects deeper"))
      << log.Dump();
  EXPECT_EQ(Height(*scene->Roots()[0]), 120);
}

// Five files of ten copies of the one before make 111,111 objects from a few hundred bytes.
TEST_F(SceneFiles, ATemplateBombStopsAtTheObjectBudget) {
  Write(
      "templates/B1.xml", "<object name=\"B1\">" + [] {
        std::string s;
        for (int i = 0; i < 10; ++i) s += "<object name=\"Leaf\"/>";
        return s;
      }() + "</object>");
  // Each file is one object plus ten copies: B1 has 11 objects, B2 111, B3 1,111, B4 11,111, and
  // B5 would have 111,111.
  for (int f = 2; f <= 5; ++f) {
    std::string xml = "<object name=\"B" + std::to_string(f) + "\">\n";
    for (int i = 0; i < 10; ++i) xml += "<instance template=\"templates/B" + std::to_string(f - 1) + ".xml\"/>\n";
    Write("templates/B" + std::to_string(f) + ".xml", xml + "</object>");
  }
  LogCapture log;
  std::unique_ptr<Scene> scene = SceneLoader::LoadString(
      "<scene>\n<object name=\"Before\"/>\n<instance template=\"templates/B5.xml\"/>\n<object "
      "name=\"After\"/>\n</scene>",
      "Bomb", "scenes/Bomb.xml");
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "templates/B5.xml:11: template templates/B4.xml would make more than 100000 objects"))
      << log.Dump();
  EXPECT_LE(CountObjects(*scene), 100000u);
  // The scene goes on: what came before is there.
  ASSERT_FALSE(scene->Roots().empty());
  EXPECT_EQ(scene->Roots()[0]->Name(), "Before");
}
