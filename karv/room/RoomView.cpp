/*
 * Turns taps on four buttons into changes of the model's currentFace, and face changes into button
 * visibility. Init finds and wires the buttons, then hands currentFace to the base view; OnShow
 * sets the buttons for the current face, and OnClose stores the name of the closed face for the
 * back button. A tap does not show a face directly: it only writes the model. Escape ends the game
 * in a fixed order and signals it last.
 */
#include "karv/room/RoomView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/services/DisplayManager.h"
#include "karv/room/RoomFace.h"
#include "karv/state/RoomModel.h"
#include "karv/services/SceneController.h"
#include "karv/dialogs/AlertBoxManager.h"
#include "karv/views/OverlayRoomObject.h"
#include "karv/settings/PrefsManager.h"

namespace Karv {

namespace {
constexpr Engine::Vector2 CENTER_BACK_POSITION{0, 45};

void SetActive(Engine::SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}
}  // namespace

RoomFace* RoomView::FaceOf(const Engine::SceneObject& unit) { return unit.GetComponent<RoomFace>(); }

Engine::SceneObject* RoomView::FindButton(const std::string& name) const {
  // The buttons sit beside the faces in the room scene; a missing one is a scene error.
  Engine::SceneObject* button = Object() && Object()->Parent() ? Object()->Parent()->FindDescendant(name) : nullptr;
  if (!button) button = Engine::World::FindByName(name);
  if (!button) Engine::Log::Error(name + " is not found.");
  return button;
}

void RoomView::Init(RoomModel& model, RoomConfiguration& roomConfiguration) {
  PickView::Init(model, roomConfiguration);
  if (Object() && Object()->Parent())
    DisplayManager::RemoveUnlessOn(DisplayPlatform::Web, Object()->Parent()->Find(ROOM_WEB_UI));

  leftButton = FindButton("LeftButton");
  rightButton = FindButton("RightButton");
  backButton = FindButton("BackButton");
  upButton = FindButton("UpButton");
  HideButtons();

  Connect(leftButton, [](RoomFace& face) { return face.left.Text(); });
  Connect(rightButton, [](RoomFace& face) { return face.right.Text(); });
  Connect(upButton, [](RoomFace& face) { return face.up.Text(); });
  Connect(backButton, [this](RoomFace& face) {
    const std::string& target = face.back.Text();
    // A back target of PreviousFace is replaced by the last closed face: going from a wall into a
    // close-up, OnClose stores the wall, and back leads there.
    return target == NameOf(PrimitiveFaces::PreviousFace) ? previousFace : target;
  });

  roomModel = &model;
  // The settings box, made by the dialog manager, reaches the room through it.
  AlertBoxManager::InjectRoomModel(model);
  // Last, because the current face is shown at once: ShowButtons needs roomModel and the button
  // pointers, and without the model it would find no face and leave the four buttons hidden.
  SetUnitNameObservable(model.currentFace);
}

void RoomView::Connect(Engine::SceneObject* button, std::function<std::string(RoomFace&)> target) {
  auto* click = button ? button->GetComponentInChildren<Engine::Button>(true) : nullptr;
  if (!click) {
    if (button) Engine::Log::Error("Button is not attached to any gameobjects");
    return;
  }
  click->AddListener([this, target = std::move(target)] {
    // The target is read at the tap, not at the wiring, so one listener serves whichever face is
    // current. A direction changed later is followed at once, but whether its button shows is
    // decided in ShowButtons.
    if (RoomFace* face = GetCurrentFace()) Navigate(target(*face));
  });
}

void RoomView::Navigate(const std::string& target) {
  if (roomModel) roomModel->currentFace.SetValue(target);
}

RoomFace* RoomView::GetCurrentFace() const {
  if (!roomModel) return nullptr;
  Engine::SceneObject* unit = GetUnit(roomModel->currentFace.GetValue());
  return unit ? FaceOf(*unit) : nullptr;
}

void RoomView::ShowButtons() {
  RoomFace* face = GetCurrentFace();
  SetActive(leftButton, face && face->left.HasValue());
  SetActive(rightButton, face && face->right.HasValue());
  SetActive(backButton, face && face->back.HasValue());
  SetActive(upButton, face && face->up.HasValue());
  // After the four switches, since it reads the up button's real state, which is also false while
  // a parent is inactive.
  if (roomModel) roomModel->roomViewUpButtonVisible.SetValue(IsUpButtonVisible());
}

void RoomView::HideButtons() {
  for (auto* button : {leftButton, rightButton, backButton, upButton}) SetActive(button, false);
}

// Lasts until the next ShowButtons, which sets the button from the face again.
void RoomView::SetRightButtonVisible(bool visible) { SetActive(rightButton, visible); }

void RoomView::SetBackButtonPosition(BackButtonPosition position) {
  if (!backButton) return;
  // The centre is the fallback too: it stays when the left or right button is missing.
  Engine::Vector2 place = CENTER_BACK_POSITION;
  Engine::SceneObject* beside = position == BackButtonPosition::Left    ? leftButton
                                : position == BackButtonPosition::Right ? rightButton
                                                                        : nullptr;
  if (beside) place = beside->Rect().AnchoredPosition();
  backButton->Rect().SetAnchoredPosition(place);
}

OverlayRoomObject* RoomView::GetOverlay(const std::string& path) const {
  Engine::SceneObject* at = Object() ? Object()->Find(path) : nullptr;
  auto* overlay = at ? at->GetComponent<OverlayRoomObject>() : nullptr;
  if (!overlay) Engine::Log::Error(path + " is not found.");
  return overlay;
}

bool RoomView::IsUpButtonVisible() const { return upButton && upButton->ActiveInHierarchy(); }

void RoomView::OnShow(const std::string&) { ShowButtons(); }

void RoomView::OnClose(const std::string& unitName) { previousFace = unitName; }

void RoomView::Escape(RoomModel& model) {
  // Tweens stop first and the signal goes out last, so its listeners find the stored room erased,
  // the completion saved and input frozen.
  Engine::TweenManager::KillAll();
  model.DeleteKeys();
  PrefsManager::SaveComplete();
  SceneController::Freeze();
  model.Escaped().EmitGuarded("the escape");
}

ENGINE_REGISTER_COMPONENT(RoomView);

}  // namespace Karv
