// One card of the colour-sample fan, turned about its pin: the card in slot p rests at -20·p degrees
// (slot 0 upright, slot 4 almost flat to the right). Pressed, it follows the pointer round the pin
// within the fan, and takes the slot it passes over; released, it settles into its slot.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace Paint {

class ColorSampleCard : public Engine::Component {
 public:
  static constexpr float CARD_ANGLE = 20;
  static constexpr int CARD_COUNT = 5;
  static constexpr float SETTLE_SECONDS = 0.2f;
  static constexpr const char* UP_ARROW = "Arrows/UpArrow";
  static constexpr const char* DOWN_ARROW = "Arrows/DownArrow";

  using PositionChanged = std::function<void(ColorSampleCard&, int)>;

  void Init(int cardId, int position, PositionChanged onPositionChanged);
  // Turns to the slot's angle in 0.2 s, the shorter way.
  void SetPosition(int position);
  // Bound in the scene to the press and the release of the card.
  void OnPointerDown();
  void OnPointerUp();
  // The pointer's direction seen from the pin, in degrees (0 to the right, counter-clockwise).
  float GetAngleToMouse() const;
  // The slot a card at this angle is over: an exact half goes to the even neighbour.
  static int GetPositionFromAngle(float zAngle);
  void HideArrows();

  void Update() override;
  void OnDestroy() override;

  int cardId = 0;
  int position = 0;
  PositionChanged onPositionChanged;
  bool isDragging = false;
  float initialAngle = 0;
  float deltaAngle = 0;
  Engine::SceneObject* upArrow = nullptr;
  Engine::SceneObject* downArrow = nullptr;

 private:
  float CurrentAngle() const;
  Engine::TweenPtr turn;
};

}  // namespace Paint
