// The game's sounds: short effects addressed by name (each the name of one audio clip), and one
// audio source for a looping sound that fades in and out. A single instance; the operations are
// static and go to it. GameSettings::mute suppresses every start of a sound.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/audio/Audio.h"
#include "karv/base/SingletonBehaviour.h"

namespace Karv {

class SoundManager : public SingletonBehaviour<SoundManager> {
 public:
  static constexpr std::int64_t FADE_NANOS = 500'000'000;

  // Plays the effect once over whatever plays; an unknown name logs "Sound not found: " + name.
  static void Play(const std::string& name);
  // Starts `name` on the manager's audio source with a 0.5 s fade-in, unless a loop already plays.
  static void FadePlay(const std::string& name);
  // Fades the audio source out over 0.5 s and stops it.
  static void FadeStop();
  // A loop was started by FadePlay and not stopped by FadeStop (process-wide).
  static bool IsLoopPlaying() { return isLoopPlaying; }

  SoundManager();

  // Editor values: `clips`, the sound names (";"-separated), and `loop` (default true), whether the
  // audio source loops.
  void DescribeFields(Engine::Fields& fields) override;
  void OnFieldsSet() override;
  void Start() override;
  void Update() override;

  // Adds clips in code (before the first frame).
  void SetClipList(std::vector<std::string> names) { clipList = std::move(names); }
  bool HasSound(const std::string& name);
  Engine::AudioSource& Source() { return audioSource; }

  // Back to a fresh run's state (tests).
  static void ResetLoopState() { isLoopPlaying = false; }

 private:
  struct Fade {
    float from = 0;
    float to = 1;
    std::int64_t startNanos = 0;
    std::function<void()> finish;
  };
  // Fills `sounds` from `clipList` once; runs on the first frame, or earlier if a sound is asked
  // for before it.
  void BuildSounds();
  void StartFade(float from, float to, std::function<void()> finish);
  void StepFade();

  std::vector<std::string> clipList;
  bool loop = true;
  Engine::AudioSource audioSource;
  std::unordered_set<std::string> sounds;
  bool soundsBuilt = false;
  std::optional<Fade> fade;
  static inline bool isLoopPlaying = false;
};

}  // namespace Karv
