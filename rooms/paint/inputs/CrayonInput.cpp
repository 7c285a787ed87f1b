/*
 * Wires ten keys, an undo key and a row of letters to one serial checker, which compares the
 * entered numbers with KEY.
 */
#include "rooms/paint/inputs/CrayonInput.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/inputs/SerialInputChecker.h"
#include "karv/inputs/SerialInputField.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/Sounds.h"

namespace Paint {

void CrayonInput::Init(Karv::RoomModel& roomModel) {
  InputViewContent::Init(roomModel);
  auto* checker = GetComponent<Karv::SerialInputChecker>();
  if (!checker) return;
  checker->Init(KEY, Karv::NameOf(Flags::CrayonInputUnlocked), roomModel,
                [&roomModel] { return roomModel.GetFlag(Flags::PutItemCrayons); });
  if (auto* field = Find<Karv::InputCodeField>(CODE_FIELD)) field->Init(CODE_TEXT_PREFIX, SYMBOLS, *checker);
  // One number serves as name suffix, entered code and place in SYMBOLS: key 8 is
  // "CrayonInputButton8", enters 8 and stands for "U", so the three must stay in step.
  for (int symbol = 0; symbol < BUTTON_COUNT; ++symbol)
    checker->AddButton(BUTTON_PREFIX + std::to_string(symbol), symbol, 0, Sounds::Click);
  checker->AddUndoButton(UNDO_BUTTON, 0, Sounds::Click);
}

ENGINE_REGISTER_COMPONENT(CrayonInput);

}  // namespace Paint
