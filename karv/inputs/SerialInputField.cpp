/*
 * Mirrors a serial checker's attempt in a row of display units. Init connects the row to the
 * checker's four signals, and each handler turns the reported count into unit indexes. A failure
 * freezes the scene, shakes the row and, when the shake completes, resets the checker before play
 * resumes. The two Init variants that take a target build the row from numbered children first and
 * connect it last.
 */
#include "karv/inputs/SerialInputField.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "karv/inputs/SerialInputChecker.h"
#include "karv/services/SceneController.h"

namespace Karv {

namespace {

std::string PathOf(const Engine::Component& component) {
  return component.Object() ? component.Object()->Path() : std::string("a serial display");
}

}  // namespace

void SerialInputField::Init(SerialInputChecker& checker) {
  inputChecker = &checker;
  checker.onInput.Connect(this, [this](int count, int input) { OnInput(count, input); });
  checker.onUndo.Connect(this, [this](int count) { OnUndo(count); });
  checker.onReset.Connect(this, [this] { Reset(); });
  checker.onFailed.Connect(this, [this] { OnFailed(); });
  // Connecting does not touch the units, so this puts the cursor on the first one; units added
  // later would miss it.
  Reset();
}

void SerialInputField::AddUnit(const std::string& targetName) {
  Engine::SceneObject* at = Object() ? Object()->Find(targetName) : nullptr;
  ISerialInputUnit* unit = nullptr;
  if (at)
    for (const auto& component : at->Components())
      if ((unit = dynamic_cast<ISerialInputUnit*>(component.get()))) break;
  if (!unit) {
    Engine::Log::Error(PathOf(*this) + "/" + targetName + " is not found.");
    return;
  }
  unit->Init();
  inputUnits.push_back(unit);
}

void SerialInputField::OnInput(int inputCount, int input) {
  // The count already includes this press: at count 2, unit 1 shows the symbol and unit 2 becomes
  // the cursor. After the last position At returns nullptr and no cursor is shown.
  if (auto* entered = At(inputCount - 1)) entered->Input(input);
  if (auto* next = At(inputCount)) next->Wait();
}

void SerialInputField::OnUndo(int inputCount) {
  // With a count of 2, unit 2 stops being the cursor and unit 1, whose symbol is taken back,
  // becomes it.
  if (auto* cursor = At(inputCount)) cursor->Reset();
  if (inputCount > 0)
    if (auto* previous = At(inputCount - 1)) previous->Wait();
}

void SerialInputField::OnFailed() {
  // Stays in force until the completion callback calls Resume, so that callback must go on
  // reaching it on every path.
  SceneController::Freeze();
  Engine::Tweens::PunchPosition(Object(), {-SHAKE_DISTANCE, 0}, SHAKE_SECONDS, 10, 1, false)
      ->SetTarget(this)
      ->OnComplete([this] {
        // The checker's onReset already resets the row through the connection; the direct Reset
        // below serves a row without a checker.
        if (inputChecker) inputChecker->Reset();
        Reset();
        SceneController::Resume();
      });
}

void SerialInputField::Reset() {
  for (auto* unit : inputUnits) unit->Reset();
  if (auto* first = At(0)) first->Wait();
}

// Both kinds: each position's own set-up, then added to the row, then the row follows the checker.
template <class Unit, class Setup>
static void BuildRow(SerialInputField& field, const std::string& target, SerialInputChecker& checker, Setup setup) {
  for (int i = 0; i < checker.KeyCount(); ++i) {
    const std::string name = target + std::to_string(i);
    Engine::SceneObject* at = field.Object() ? field.Object()->Find(name) : nullptr;
    // Setup runs before AddUnit, which calls the unit's plain Init once more; what setup stored,
    // such as the symbol map, is kept.
    if (auto* unit = at ? at->GetComponent<Unit>() : nullptr) setup(*unit);
    field.AddUnit(name);
  }
  // Comes after the loop because Init resets the units and places the cursor, which needs the
  // complete row.
  field.Init(checker);
}

void InputCodeField::Init(const std::string& target, const std::vector<std::string>& symbolMap,
                          SerialInputChecker& checker) {
  BuildRow<InputCodeText>(*this, target, checker, [&symbolMap](InputCodeText& unit) { unit.Init(symbolMap); });
}

void InputCountField::Init(const std::string& target, SerialInputChecker& checker) {
  BuildRow<InputCountSymbol>(*this, target, checker, [](InputCountSymbol& unit) { unit.Init(); });
}

void InputCodeText::Init(const std::vector<std::string>& map) {
  symbolMap = map;
  Init();
}

void InputCodeText::Init() {
  text = Object() ? Object()->GetComponent<Engine::Text>() : nullptr;
  if (!text) Engine::Log::Error(PathOf(*this) + " has no text.");
  Reset();
}

void InputCodeText::StopBlink() {
  // The blink loops without end, so it has to be killed; it would not finish by itself.
  if (blink) blink->Kill();
  blink.reset();
}

void InputCodeText::SetAlpha(float alpha) {
  if (!text) return;
  Engine::Color color = text->GetColor();
  color.a = alpha;
  text->SetColor(color);
}

void InputCodeText::Reset() {
  StopBlink();
  // The blink may have been stopped in its dark half, so the text is made opaque again.
  SetAlpha(1);
  if (text) text->SetText("_");
}

void InputCodeText::Wait() {
  Reset();
  // Starts from the cleared state, which also ends an earlier blink, so two sequences never fight
  // over the alpha. One loop is half a second visible and half a second hidden.
  blink = Engine::Tweens::Sequence()
              ->AppendCallback([this] { SetAlpha(1); })
              ->AppendInterval(BLINK_HALF_SECONDS)
              ->AppendCallback([this] { SetAlpha(0); })
              ->AppendInterval(BLINK_HALF_SECONDS)
              ->SetLoops(-1)
              ->SetLink(Object(), Engine::LinkBehaviour::PauseOnDisableResumeOnEnable)
              ->SetTarget(this);
}

void InputCodeText::Input(int symbol) {
  StopBlink();
  SetAlpha(1);
  // An unknown symbol leaves the text as it was, steady and visible, and is only logged.
  if (symbol < 0 || symbol >= static_cast<int>(symbolMap.size())) {
    Engine::Log::Error(PathOf(*this) + " has no symbol " + std::to_string(symbol) + ".");
    return;
  }
  if (text) text->SetText(symbolMap[static_cast<std::size_t>(symbol)]);
}

void InputCountSymbol::Init() {
  image = Object() ? Object()->GetComponent<Engine::Image>() : nullptr;
  if (!image) Engine::Log::Error(PathOf(*this) + " has no image.");
  Reset();
}

void InputCountSymbol::Reset() {
  if (image) image->SetSprite(blankSprite);
}

void InputCountSymbol::Input(int) {
  if (image) image->SetSprite(inputSprite);
}

void InputCountSymbol::DescribeFields(Engine::Fields& f) {
  f.Add("blank-sprite", blankSprite).Add("input-sprite", inputSprite);
}

ENGINE_REGISTER_COMPONENT(SerialInputField);
ENGINE_REGISTER_COMPONENT(InputCodeField);
ENGINE_REGISTER_COMPONENT(InputCountField);
ENGINE_REGISTER_COMPONENT(InputCodeText);
ENGINE_REGISTER_COMPONENT(InputCountSymbol);

}  // namespace Karv
