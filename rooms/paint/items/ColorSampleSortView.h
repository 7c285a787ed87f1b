// The fanned-out cards of the colour sample, kept in the order of their slots: a card dragged into
// another slot takes it, and the cards between move up or down one slot to make room.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "karv/services/OneShotSoundPlayer.h"
#include "rooms/paint/content/Sounds.h"

namespace Paint {

class ColorSampleCard;

class ColorSampleSortView : public Engine::Component {
 public:
  static constexpr int CARD_COUNT = 5;
  static constexpr const char* CARD_PREFIX = "ColorSampleCard";
  // The card ids in the slots 0 to 4 when the fan first opens.
  static constexpr int INITIAL_ORDER[CARD_COUNT] = {3, 1, 4, 0, 2};
  static constexpr double SOUND_INTERVAL_SECONDS = 0.1;

  void Init();
  void OnPositionChanged(ColorSampleCard& card, int position);

  // By slot.
  std::vector<ColorSampleCard*> cards;

 private:
  Karv::OneShotSoundPlayer soundPlayer{Sounds::Card, SOUND_INTERVAL_SECONDS};
};

}  // namespace Paint
