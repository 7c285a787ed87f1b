/*
 * Sets up the colour panel and plays the opening of the closet once its code is accepted. Init
 * gives the checker the key, the unlock flag and the condition that the colour sample has been
 * obtained, then colours the buttons and the cards from one shared list. When the flag is set
 * while this face is the current one, the subscriber uses up the sample, freezes input, moves to
 * the closet wall and hands over to that face's OpenCloset.
 */
#include "rooms/paint/faces/FaceColorSampleInput.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "karv/inputs/SerialInputChecker.h"
#include "karv/room/RoomView.h"
#include "karv/scenes/MainController.h"
#include "karv/services/SceneController.h"
#include "karv/services/SoundManager.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/Sounds.h"
#include "rooms/paint/faces/FaceCloset.h"
#include "rooms/paint/inputs/buttons/ColorSampleInputDisplay.h"

namespace Paint {

namespace {

// The main controller's view is asked only if the face's parent carries no RoomView. The result is
// null without a view or without a closet face in it, so the caller has to test it.
FaceCloset* ClosetBeside(const Engine::Component& face) {
  Engine::SceneObject* parent = face.Object() ? face.Object()->Parent() : nullptr;
  Karv::RoomView* view = parent ? parent->GetComponent<Karv::RoomView>() : nullptr;
  if (!view) view = Karv::MainController::roomView();
  return view ? view->GetFace<FaceCloset>() : nullptr;
}

}  // namespace

// Each cover number becomes its position in CARD_NUMBERS: 6 stands third and gives 2, and both 8s
// give 3. A cover number absent from the cards would give 5, one past the last button, and the
// code could not be entered.
std::vector<int> FaceColorSampleInput::Key() {
  std::vector<int> key;
  for (int number : COVER_CODE)
    key.push_back(static_cast<int>(std::find(std::begin(CARD_NUMBERS), std::end(CARD_NUMBERS), number) -
                                   std::begin(CARD_NUMBERS)));
  return key;
}

void FaceColorSampleInput::Init(Karv::RoomModel& roomModel) {
  model = &roomModel;
  back = Faces::Closet;
  highFPS = true;
  auto* checker = Find<Karv::SerialInputChecker>(DISPLAY);
  // Without the checker only the way back is set up; no button, card or subscription follows.
  if (!checker) return;
  checker->Init(Key(), Flags::ColorSampleInputUnlocked, roomModel,
                [&roomModel] { return roomModel.GetFlag(Flags::GetItemColorSample); });
  for (int j = 0; j < BUTTON_COUNT; ++j) {
    const std::string button = BUTTON_PREFIX + std::to_string(j);
    // A button beyond the end of the colour list keeps the look it has, but still enters its
    // number j.
    if (auto* colorButton = checker->Find<ColorSampleInputButton>(button);
        colorButton && j < static_cast<int>(colors.size()))
      colorButton->SetColor(colors[static_cast<std::size_t>(j)]);
    checker->AddButton(button, j, BUTTON_EXTENT, Sounds::Click);
  }
  checker->AddUndoButton(UNDO_BUTTON, BUTTON_EXTENT, Sounds::Click);
  if (auto* field = Find<ColorSampleInputField>(std::string(DISPLAY) + "/" + INPUT_FIELD)) {
    for (int i = 0; i < BUTTON_COUNT; ++i) field->AddUnit(CARD_PREFIX + std::to_string(i), colors);
    field->Init(*checker);
  }
  roomModel.SubscribeFlag(this, Flags::ColorSampleInputUnlocked, [this] {
    // Only the panel's own code opens it, on this face; a flag set elsewhere plays nothing here.
    if (!model->GetFlag(Flags::ColorSampleInputUnlocked) ||
        model->currentFace.GetValue() != Karv::NameOf(Faces::ColorSampleInput))
      return;
    model->UseItem(Items::ColorSample);
    Karv::SceneController::Freeze();
    // The room and the closet are fetched now, so that the delayed callbacks need nothing from
    // this face, which is no longer the current one when the last of them runs.
    Karv::RoomModel* room = model;
    FaceCloset* closet = ClosetBeside(*this);
    // Counted from the accepted code, the wall and the jingle come at 0.5 s, the closet starts to
    // open at 1 s, and its own 0.5 s brings the opened closet at 1.5 s.
    Engine::Tweens::Sequence()
        ->AppendInterval(ACCEPT_SECONDS)
        ->AppendCallback([room] {
          room->MoveFace(Faces::Closet);
          Karv::SoundManager::Play(Sounds::Accept);
        })
        ->AppendInterval(ACCEPT_SECONDS)
        ->AppendCallback([closet] {
          // The closet's own sequence freezes again; this freeze ends here, so that the two pair up.
          Karv::SceneController::Resume();
          if (closet) closet->OpenCloset();
        });
  });
}

// The colour list starts empty, so it has to be filled before Init for the buttons to be coloured.
void FaceColorSampleInput::DescribeFields(Engine::Fields& fields) {
  RoomFace::DescribeFields(fields);
  fields.Add("colors", colors);
}

ENGINE_REGISTER_COMPONENT(FaceColorSampleInput);

}  // namespace Paint
