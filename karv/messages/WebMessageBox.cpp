/*
 * Sizes a caption's frame to its text, fades it, and moves it between two heights. Show lets the
 * base class set the text first, because the fitting measures the text already in place, then
 * fades in and updates the position. The model's observables also trigger position updates, and
 * upPosition remembers the height last chosen, so a move starts only when the choice changes.
 */
#include "karv/messages/WebMessageBox.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "karv/effects/UIEffect.h"
#include "karv/services/DisplayManager.h"
#include "karv/state/RoomModel.h"

namespace Karv {

void WebMessageBox::Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) {
  if (DisplayManager::GetPlatform() != DisplayPlatform::Web) {
    Discard();
    return;
  }
  MessageBox::Init(roomModel, roomConfiguration);
  model = &roomModel;
  // The rule reads the open close-up and lock and the up button, which follows the face.
  for (Observable<std::string>* name : {&roomModel.itemViewed, &roomModel.inputViewed, &roomModel.currentFace})
    name->Subscribe(
        this, [this](const std::string&) { UpdatePosition(); }, false);
  roomModel.roomViewUpButtonVisible.Subscribe(
      this, [this](bool) { UpdatePosition(); }, false);
}

void WebMessageBox::Discard() {
  Engine::SceneObject* branch = Object()->Parent() ? Object()->Parent() : Object();
  branch->SetActive(false);
  branch->Destroy();
}

Engine::SceneObject* WebMessageBox::Frame() const {
  if (Engine::SceneObject* f = frame.Get()) return f;
  return Object()->Parent();
}

void WebMessageBox::FitWidth(Engine::Text& shown) {
  Engine::SceneObject* rect = Frame();
  if (!rect) return;
  // The message's own width, unwrapped; past the limit it wraps at the limit.
  const bool wrapped = shown.Wrap();
  shown.SetWrap(false);
  const float natural = shown.LaidOutSize(1).x;
  shown.SetWrap(wrapped);
  // With a padding of 24, a text 200.3 wide gives 201 + 48 = 249, while one 500 wide would give
  // 548 and is held to 460.
  const float width = std::min(MAX_WIDTH, std::ceil(natural) + 2 * padding);
  rect->Rect().SetSize({width, rect->Rect().Size().y});
  Engine::Layout::Settle();  // the text takes its new width before it is measured down
  const float height = shown.LaidOutSize(1).y + 2 * padding;
  rect->Rect().SetSize({width, std::max(height, 2 * padding)});
}

void WebMessageBox::Show(const std::string& message) {
  Engine::Text* shown = TextComponent();
  UIEffect* effect = Frame() ? Frame()->GetComponent<UIEffect>() : nullptr;
  // Done before the text is set, so the first caption fades in from hidden.
  if (!shownOnce) {
    shownOnce = true;
    if (effect) effect->Hide();
  }
  MessageBox::Show(message);
  if (!shown || shown->GetText().empty()) return;
  FitWidth(*shown);
  if (effect) effect->FadeIn();
  UpdatePosition();
}

void WebMessageBox::Close() {
  // With an effect, the deadline goes at once but the text only through the fade's callback, so
  // IsClosePending is already false while the caption fades.
  wait.reset();
  UIEffect* effect = Frame() ? Frame()->GetComponent<UIEffect>() : nullptr;
  // The callback may run after the box is destroyed, so the token is tested before any member is
  // touched.
  auto empty = [alive = Token(), this] {
    if (alive.expired()) return;
    if (Engine::Text* shown = TextComponent()) shown->SetText("");
  };
  if (effect) effect->FadeOut(empty);
  else empty();
}

void WebMessageBox::UpdatePosition() {
  Engine::SceneObject* rect = Frame();
  if (!model || !rect) return;
  const bool windowOpen = !model->itemViewed.GetValue().empty() || !model->inputViewed.GetValue().empty();
  const bool upButton = model->roomViewUpButtonVisible.GetValue();
  const Engine::Vector2 at = rect->Rect().AnchoredPosition();
  // The box belongs low exactly when no close-up or lock is open and the up button shows; each
  // branch returns if it already stands where it belongs. Closing a close-up with the up button
  // visible moves y from -10 to -80.
  if (upPosition) {
    if (windowOpen || !upButton) return;
    Engine::Tweens::MoveAnchored(rect, {at.x, LOWER_Y}, MOVE_SECONDS)->SetTarget(this);
    upPosition = false;
  } else {
    if (!windowOpen && upButton) return;
    Engine::Tweens::MoveAnchored(rect, {at.x, UPPER_Y}, MOVE_SECONDS)->SetTarget(this);
    upPosition = true;
  }
}

void WebMessageBox::DescribeFields(Engine::Fields& f) {
  MessageBox::DescribeFields(f);
  f.Add("frame", frame).Add("padding", padding);
}

ENGINE_REGISTER_COMPONENT(WebMessageBox);

}  // namespace Karv
