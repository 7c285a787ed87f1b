/*
 * Turns a card about its pin, either by a tween to a slot's angle or by following the pointer
 * while held. OnPointerDown notes the card's angle and the pointer's, Update adds the pointer's
 * movement since then and reports a change of slot, and OnPointerUp tweens the card to the slot
 * last reached. One tween is held at a time: a new turn, a press and destruction each kill it
 * first.
 */
#include "rooms/paint/items/ColorSampleCard.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Actions.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

namespace Paint {

namespace {

constexpr float FULL_TURN = 360;
// A dragged card stays inside the fan: from slot 0 (upright) to the last slot.
constexpr float HIGHEST = FULL_TURN;
// With five cards 20 degrees apart this is 360 - 20 * 4 = 280.
constexpr float LOWEST = FULL_TURN - ColorSampleCard::CARD_ANGLE * (ColorSampleCard::CARD_COUNT - 1);

float SlotAngle(int position) { return FULL_TURN - ColorSampleCard::CARD_ANGLE * static_cast<float>(position); }

void SetActive(Engine::SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void ColorSampleCard::Init(int id, int slot, PositionChanged changed) {
  cardId = id;
  onPositionChanged = std::move(changed);
  SetPosition(slot);
  upArrow = Object() ? Object()->Find(UP_ARROW) : nullptr;
  downArrow = Object() ? Object()->Find(DOWN_ARROW) : nullptr;
  if (!upArrow) Engine::Log::Error(std::string(UP_ARROW) + " is not found.");
  if (!downArrow) Engine::Log::Error(std::string(DOWN_ARROW) + " is not found.");
  HideArrows();
}

// Does not call onPositionChanged, so a listener may move other cards from inside that callback
// without setting off more of them.
void ColorSampleCard::SetPosition(int slot) {
  position = slot;
  if (!Object()) return;
  if (turn) turn->Kill();
  turn = Engine::Tweens::Rotate(Object(), SlotAngle(slot), SETTLE_SECONDS)
             ->SetEase(Engine::Ease::OutCubic)
             ->SetLink(Object());
}

// Brings the rotation into 0 up to but not including 360: -40 becomes 320, and an upright card at
// 360 reads as 0.
float ColorSampleCard::CurrentAngle() const {
  const float angle = std::fmod(Object()->Rect().LocalRotation(), FULL_TURN);
  return angle < 0 ? angle + FULL_TURN : angle;
}

float ColorSampleCard::GetAngleToMouse() const {
  const Engine::Vector2 pin = Object()->Rect().LocalToWorld({0, 0});
  const Engine::Vector2 pointer = Engine::Input::PointerPosition();
  return std::atan2(pointer.y - pin.y, pointer.x - pin.x) * 180 / std::numbers::pi_v<float>;
}

// At 330 degrees slots is 1.5, which rounds to 2 and stays; at 310 it is 2.5, which rounds to the
// odd 3 and is taken back to 2.
int ColorSampleCard::GetPositionFromAngle(float zAngle) {
  const float slots = (FULL_TURN - zAngle) / CARD_ANGLE;
  float nearest = std::round(slots);
  // std::round takes halves away from zero; the fan settles them on the even slot.
  if (std::fabs(slots - std::trunc(slots)) == 0.5f && std::fmod(nearest, 2.0f) != 0)
    nearest -= std::copysign(1.0f, slots);
  return static_cast<int>(nearest);
}

void ColorSampleCard::OnPointerDown() {
  if (!Object()) return;
  // A settling tween left running would go on turning the card against the pointer.
  if (turn) turn->Kill();
  isDragging = true;
  initialAngle = CurrentAngle();
  deltaAngle = GetAngleToMouse();
}

void ColorSampleCard::Update() {
  if (!isDragging) return;
  float angle = GetAngleToMouse() + initialAngle - deltaAngle;
  // An upright card starts from 0, so a pointer moved from 90 to 70 degrees gives -20; a full turn
  // more makes it 340, which is slot 1 and lies within the clamp's range.
  if (angle < 180) angle += FULL_TURN;
  angle = std::clamp(angle, LOWEST, HIGHEST);
  Object()->Rect().SetLocalRotation(angle);
  const int slot = GetPositionFromAngle(angle);
  if (slot != position) {
    // Stored before the callback, so each slot change is reported once, not on every frame spent
    // over that slot.
    position = slot;
    if (onPositionChanged) onPositionChanged(*this, slot);
  }
  SetActive(upArrow, position > 0);
  SetActive(downArrow, position < CARD_COUNT - 1);
}

void ColorSampleCard::OnPointerUp() {
  isDragging = false;
  SetPosition(position);
  HideArrows();
}

void ColorSampleCard::HideArrows() {
  SetActive(upArrow, false);
  SetActive(downArrow, false);
}

void ColorSampleCard::OnDestroy() {
  if (turn) turn->Kill();
  turn.reset();
}

ENGINE_REGISTER_COMPONENT(ColorSampleCard);
ENGINE_REGISTER_ACTION(ColorSampleCard, OnPointerDown);
ENGINE_REGISTER_ACTION(ColorSampleCard, OnPointerUp);

}  // namespace Paint
