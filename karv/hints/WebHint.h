// The web layout of the hint window, where hints are paced by a cool-down instead of paid for with
// advertisements: after a hint is granted, the next one waits COOL_DOWN_SECONDS. On the phone its
// initialisation removes its own object and does nothing else.
#pragma once

#include "engine/core/Fields.h"
#include "engine/tween/Tween.h"
#include "karv/hints/Hint.h"

namespace Karv {

class WebHintButton;

class WebHint : public Hint {
 public:
  static constexpr float COOL_DOWN_SECONDS = 190;

  void Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) override;
  // Skip mode grants at once; during the cool-down the button dims and a message says to wait;
  // otherwise a dialog asks, and "Yes" grants the entry and starts the cool-down.
  void PlayRewardAndShowHint(std::int32_t newHintIndex) override;
  // The cool-down: the button's timer graph fills linearly over 190 s, then the button leaves cool
  // time.
  void StartHintTimer();
  bool IsCoolingDown() const { return hintTimer && hintTimer->IsActive(); }

  void DescribeFields(Engine::Fields& fields) override;

 private:
  WebHintButton* Button() const;
  // The web layout's hint button (editor value).
  Engine::ObjectRef hintButton;
  Engine::TweenPtr hintTimer;
};

}  // namespace Karv
