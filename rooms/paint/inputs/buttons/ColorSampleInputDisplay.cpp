/*
 * Shows a serial attempt as cards that blink while waiting and take a colour and a shape once a
 * code is entered. The field hands each card the shared colour table before registering it as a
 * unit, and the code then picks from both that table and the shapes. Wait and Input both start
 * from Reset, so neither inherits a running blink, a faded colour or an old shape.
 */
#include "rooms/paint/inputs/buttons/ColorSampleInputDisplay.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace Paint {

void ColorSampleInputButton::SetColor(Engine::Color color) {
  Engine::SceneObject* icon = Object() ? Object()->Find(ICON) : nullptr;
  auto* image = icon ? icon->GetComponent<Engine::Image>() : nullptr;
  if (!image) {
    Engine::Log::Error((Object() ? Object()->Path() : std::string("a colour button")) + "/" + ICON + " is not found.");
    return;
  }
  image->SetColor(color);
}

void ColorSampleInputField::AddUnit(const std::string& targetName, const std::vector<Engine::Color>& colors) {
  Engine::SceneObject* at = Object() ? Object()->Find(targetName) : nullptr;
  if (auto* card = at ? at->GetComponent<ColorSampleInputCard>() : nullptr) card->Init(colors);
  SerialInputField::AddUnit(targetName);
}

void ColorSampleInputCard::Init(const std::vector<Engine::Color>& table) {
  // Only the address is kept, so the table has to outlive the card.
  colors = &table;
  Init();
}

void ColorSampleInputCard::Init() {
  // Initialised twice (once with the table, once as the row's unit): the colour of the scene is the
  // one remembered, not a blink's faded copy of it.
  if (!image) {
    Engine::SceneObject* color = Object() ? Object()->Find(COLOR) : nullptr;
    image = color ? color->GetComponent<Engine::Image>() : nullptr;
    if (!image) {
      Engine::Log::Error((Object() ? Object()->Path() : std::string("a colour card")) + "/" + COLOR + " is not found.");
      return;
    }
    initialColor = image->GetColor();
  }
  Reset();
}

void ColorSampleInputCard::Reset() {
  // Stopped first: a fade still running could overwrite the alpha set below.
  StopBlink();
  if (image) image->SetColor(initialColor);
  SetAlpha(1);
  // No index equals -1, so every shape the table covers is hidden.
  ShowShape(-1);
}

void ColorSampleInputCard::Wait() {
  Reset();
  if (!image) return;
  // Half a second out and half a second in, repeated without end until StopBlink kills it.
  blinkTween = Engine::Tweens::Sequence()
                   ->Append(Engine::Tweens::Fade(image, 0, BLINK_HALF_SECONDS))
                   ->Append(Engine::Tweens::Fade(image, 1, BLINK_HALF_SECONDS))
                   ->SetLoops(-1)
                   ->SetLink(Object(), Engine::LinkBehaviour::PauseOnDisableResumeOnEnable)
                   ->SetTarget(this);
}

void ColorSampleInputCard::Input(int code) {
  // Cleared before the code is checked, so a code outside the table leaves a blank card: with five
  // colours, 0 to 4 pass and 5 is logged.
  Reset();
  if (!colors || code < 0 || code >= static_cast<int>(colors->size())) {
    Engine::Log::Error((Object() ? Object()->Path() : std::string("a colour card")) + " has no colour " +
                       std::to_string(code) + ".");
    return;
  }
  if (image) image->SetColor((*colors)[static_cast<std::size_t>(code)]);
  ShowShape(code);
}

void ColorSampleInputCard::SetAlpha(float alpha) {
  if (!image) return;
  Engine::Color color = image->GetColor();
  color.a = alpha;
  image->SetColor(color);
}

// The blink has no end of its own and works on the card's image, so it is ended with the card.
void ColorSampleInputCard::OnDestroy() { StopBlink(); }

void ColorSampleInputCard::ShowShape(int symbol) const {
  // The table's size tells how many shapes to go through, so without a table there is nothing to
  // switch.
  if (!Object() || !colors) return;
  for (int i = 0; i < static_cast<int>(colors->size()); ++i)
    if (Engine::SceneObject* shape = Object()->Find(SHAPE_PREFIX + std::to_string(i))) shape->SetActive(i == symbol);
}

void ColorSampleInputCard::StopBlink() {
  if (blinkTween) blinkTween->Kill();
  blinkTween.reset();
}

ENGINE_REGISTER_COMPONENT(ColorSampleInputButton);
ENGINE_REGISTER_COMPONENT(ColorSampleInputField);
ENGINE_REGISTER_COMPONENT(ColorSampleInputCard);

}  // namespace Paint
