// The row of positions that shows a serial lock's attempt: a blinking cursor at the next position,
// the entered symbols before it, and a shake of the whole row when an attempt fails, after which the
// checker and the row start over. The positions are driven through ISerialInputUnit; InputCodeField
// shows each symbol as text (InputCodeText), InputCountField only that something was entered
// (InputCountSymbol).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Karv {

class SerialInputChecker;

// One position of the row.
class ISerialInputUnit {
 public:
  virtual ~ISerialInputUnit() = default;
  virtual void Init() = 0;
  // Empty, not blinking.
  virtual void Reset() = 0;
  // The cursor.
  virtual void Wait() = 0;
  // The entered symbol.
  virtual void Input(int symbol) = 0;
};

class SerialInputField : public Engine::Component {
 public:
  static constexpr float SHAKE_DISTANCE = 20;
  static constexpr float SHAKE_SECONDS = 0.5f;

  // Follows the checker; the units are added first.
  virtual void Init(SerialInputChecker& inputChecker);
  // Initialises the child's unit and appends it; logged when the child or its unit is missing.
  virtual void AddUnit(const std::string& targetName);
  virtual void OnInput(int inputCount, int input);
  // `inputCount` is the count before the undo.
  virtual void OnUndo(int inputCount);
  virtual void OnFailed();
  // Every position empty, the first one the cursor.
  virtual void Reset();

  template <class T>
  T* GetUnit(int index) const {
    return index >= 0 && index < static_cast<int>(inputUnits.size()) ? dynamic_cast<T*>(inputUnits[index]) : nullptr;
  }
  template <class T>
  std::vector<T*> GetAllUnit() const {
    std::vector<T*> all;
    for (auto* unit : inputUnits) all.push_back(dynamic_cast<T*>(unit));
    return all;
  }

 protected:
  // Units are components of the row's children, which live as long as the row.
  std::vector<ISerialInputUnit*> inputUnits;
  SerialInputChecker* inputChecker = nullptr;

 private:
  ISerialInputUnit* At(int index) const { return GetUnit<ISerialInputUnit>(index); }
};

// Positions "<target>0", "<target>1", … each showing the symbol's text from `symbolMap`.
class InputCodeField : public SerialInputField {
 public:
  using SerialInputField::Init;
  void Init(const std::string& target, const std::vector<std::string>& symbolMap, SerialInputChecker& inputChecker);
};

// Positions "<target>0", "<target>1", … each showing only that a symbol was entered.
class InputCountField : public SerialInputField {
 public:
  using SerialInputField::Init;
  void Init(const std::string& target, SerialInputChecker& inputChecker);
};

// "_" when empty, blinking once a second as the cursor, the symbol's text when entered.
class InputCodeText : public Engine::Component, public ISerialInputUnit {
 public:
  static constexpr float BLINK_HALF_SECONDS = 0.5f;

  void Init(const std::vector<std::string>& symbolMap);
  void Init() override;
  void Reset() override;
  void Wait() override;
  void Input(int symbol) override;
  bool Blinking() const { return blink && blink->IsActive(); }
  void OnDestroy() override { StopBlink(); }

  std::vector<std::string> symbolMap;

 private:
  void StopBlink();
  void SetAlpha(float alpha);

  Engine::Text* text = nullptr;
  Engine::TweenPtr blink;
};

// `blank-sprite` when empty, `input-sprite` once something was entered.
class InputCountSymbol : public Engine::Component, public ISerialInputUnit {
 public:
  void Init() override;
  void Reset() override;
  // The cursor is not drawn, but the position shows as empty: after an undo it is the one taken back.
  void Wait() override { Reset(); }
  void Input(int symbol) override;
  void DescribeFields(Engine::Fields& fields) override;

  std::string blankSprite;
  std::string inputSprite;

 private:
  Engine::Image* image = nullptr;
};

}  // namespace Karv
