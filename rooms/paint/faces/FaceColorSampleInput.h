// The closet's lock, a face of its own: a colour panel of five buttons and a row of five cards. The
// colour sample's cover gives the code as five card numbers; each number stands for the colour (and
// the shape) of the card that bears it. The lock opens only with the colour sample in hand, takes it,
// and swings the closet open.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "karv/room/RoomFace.h"

namespace Paint {

class FaceColorSampleInput : public Karv::RoomFace {
 public:
  static constexpr int BUTTON_COUNT = 5;
  static constexpr const char* DISPLAY = "Display";
  static constexpr const char* BUTTON_PREFIX = "Buttons/ColorSampleInputButton";
  static constexpr const char* UNDO_BUTTON = "Buttons/ColorSampleInputUndoButton";
  static constexpr const char* INPUT_FIELD = "InputField";
  static constexpr const char* CARD_PREFIX = "ColorSampleInputCard";
  static constexpr float BUTTON_EXTENT = 10;
  static constexpr float ACCEPT_SECONDS = 0.5f;
  // The numbers of the colour sample's cards, in the order of the buttons: button j enters the
  // colour of the card numbered CARD_NUMBERS[j]. Five buttons cannot enter the cover's digits
  // themselves (6, 8 and 9 would be no button), so they stand in the order of the numbers.
  static constexpr int CARD_NUMBERS[BUTTON_COUNT] = {2, 4, 6, 8, 9};
  // The number on the colour sample's cover, and so the card numbers to enter, in order.
  static constexpr int COVER_CODE[BUTTON_COUNT] = {6, 2, 9, 8, 8};
  // The cover's code in button numbers: 2, 0, 4, 3, 3.
  static std::vector<int> Key();

  using RoomFace::Init;
  void Init(Karv::RoomModel& roomModel) override;
  void DescribeFields(Engine::Fields& fields) override;

  // The colours of the five buttons, by button; the cards of the row show them.
  std::vector<Engine::Color> colors;

 private:
  Karv::RoomModel* model = nullptr;
};

}  // namespace Paint
