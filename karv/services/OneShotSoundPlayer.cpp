/*
 * Plays a sound, then drops further requests until the interval has passed in game time.
 */
#include "karv/services/OneShotSoundPlayer.h"

#include <cmath>

#include "engine/core/Time.h"
#include "karv/services/SoundManager.h"

namespace Karv {

OneShotSoundPlayer::OneShotSoundPlayer(std::string soundName, double preventInterval)
    : soundName(std::move(soundName)), preventInterval(preventInterval) {}

bool OneShotSoundPlayer::IsPrevented() const { return isPrevented && Engine::Time::GameNanos() < releaseNanos; }

void OneShotSoundPlayer::Play() {
  if (IsPrevented()) return;
  SoundManager::Play(soundName);
  isPrevented = true;
  // Seconds become nanoseconds: 0.25 gives 250,000,000. Dropped calls return earlier and so never
  // extend the wait.
  releaseNanos = Engine::Time::GameNanos() + static_cast<std::int64_t>(std::llround(preventInterval * 1e9));
}

}  // namespace Karv
