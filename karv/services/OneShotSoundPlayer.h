// Plays one effect at most once per interval, for controls that can fire many times in quick
// succession (a card dragged over many slots). A plain object owned by the control.
#pragma once

#include <cstdint>
#include <string>

namespace Karv {

class OneShotSoundPlayer {
 public:
  OneShotSoundPlayer(std::string soundName, double preventInterval);

  // Plays the sound unless it played less than the interval ago (game time).
  void Play();
  bool IsPrevented() const;

  const std::string& SoundName() const { return soundName; }
  double PreventInterval() const { return preventInterval; }

 private:
  std::string soundName;
  double preventInterval;
  // A time stamp instead of a timer: the player may be dropped with its control at any moment, and
  // there is then nothing left to call back.
  bool isPrevented = false;
  std::int64_t releaseNanos = 0;
};

}  // namespace Karv
