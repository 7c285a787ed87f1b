// The parts of the closet's colour panel: the buttons, each a colour and the shape of the card of
// that colour, and the row of five cards that shows the attempt, each card taking the colour and the
// shape of the button pressed for it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "karv/inputs/SerialInputField.h"

namespace Engine {
class Image;
}

namespace Paint {

class ColorSampleInputButton : public Engine::Component {
 public:
  static constexpr const char* ICON = "Icon";
  void SetColor(Engine::Color color);
};

class ColorSampleInputCard;

class ColorSampleInputField : public Karv::SerialInputField {
 public:
  using SerialInputField::AddUnit;
  // `colors` is the panel's table, kept by the card, not copied.
  void AddUnit(const std::string& targetName, const std::vector<Engine::Color>& colors);
};

class ColorSampleInputCard : public Engine::Component, public Karv::ISerialInputUnit {
 public:
  static constexpr const char* COLOR = "Color";
  // "Shapes/Shape" + symbol: the white shape of the card of that colour, shown with it, so that the
  // attempt reads without telling the colours apart.
  static constexpr const char* SHAPE_PREFIX = "Shapes/Shape";
  static constexpr float BLINK_HALF_SECONDS = 0.5f;

  void Init(const std::vector<Engine::Color>& table);
  void Init() override;
  void Reset() override;
  void Wait() override;
  void Input(int code) override;
  void SetAlpha(float alpha);
  bool Blinking() const { return blinkTween && blinkTween->IsActive(); }
  void OnDestroy() override;

  Engine::TweenPtr blinkTween;
  Engine::Image* image = nullptr;
  Engine::Color initialColor;
  const std::vector<Engine::Color>* colors = nullptr;

 private:
  void ShowShape(int symbol) const;
  void StopBlink();
};

}  // namespace Paint
