// The letterbox, shape mask and freeze opt-out as a scene file writes them, and in a copy of the tree.
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;

TEST_F(RenderFixture, ALetterboxedFrozenStageWithAMaskedDialogThatKeepsInput) {
  Screen::SetSize(400, 200);  // twice as wide as the 100 x 200 stage: bars of 150 at the sides
  auto loaded = SceneLoader::LoadString(R"(<scene>
    <object name="Canvas"><CanvasScaler mode="fit" reference="100,200" letterbox="true"/>
      <object name="Stage" anchor="stretch"><CanvasGroup interactable="false"/>
        <object name="Back" anchor="stretch"><Image color="#00ff00"/><Button/></object>
        <object name="Dialog" anchor="bottom-left" pivot="0,0" size="100,100">
          <CanvasGroup keeps-input="true"/><ShapeMask sprite="art/mask.svg#Porthole"/>
          <object name="Ok" anchor="stretch"><Image color="#ff0000"/><Button/></object>
        </object>
      </object>
    </object>
  </scene>)",
                                        "Stage", "stage.xml");
  ASSERT_NE(loaded, nullptr);
  World::Clear();
  scene = World::AddScene(std::move(loaded));
  SceneObject* canvas = scene->Find("Canvas");
  canvas->SetActive(false);
  SceneObject* copy = scene->AddRoot(canvas->Clone());
  copy->SetActive(true);
  World::UpdateComponents();
  Input::Reset();
  std::string clicks;  // names of the buttons clicked
  for (const char* name : {"Back", "Ok"})
    copy->FindDescendant(name)->GetComponent<Button>()->AddListener([name, &clicks] { clicks += name; });
  renderer->Render();

  const Color frozen{0, 0.78f * 0.5f, 0};  // green in the disabled tint of a frozen button
  struct Case {
    int x, y;  // frame pixels from the top-left
    Color drawn;
    const char* clicked;
  } cases[] = {
      {100, 100, {0, 0, 0}, ""},    // a bar: nothing drawn, nothing tapped
      {200, 150, {1, 0, 0}, "Ok"},  // the middle of the porthole: the dialog works over the frozen stage
      {152, 102, frozen, ""},       // the porthole's clipped corner: the frozen stage, which does nothing
      {200, 50, frozen, ""},        // the frozen stage
  };
  for (const Case& c : cases) {
    std::string where = std::to_string(c.x) + "," + std::to_string(c.y);
    ExpectColor(At(c.x, c.y), c.drawn, where.c_str());
    clicks.clear();
    Vector2 p = Input::WindowToWorld({static_cast<float>(c.x), static_cast<float>(c.y)});
    Input::PointerDown(p);
    Input::PointerUp(p);
    EXPECT_EQ(clicks, c.clicked) << where;
  }
}
