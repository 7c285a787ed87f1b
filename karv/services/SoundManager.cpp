#include "karv/services/SoundManager.h"
#include "engine/core/Reset.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "karv/settings/GameSettings.h"

namespace Karv {

SoundManager::SoundManager() { audioSource.SetLoop(true); }

void SoundManager::DescribeFields(Engine::Fields& f) { f.Add("clips", clipList).Add("loop", loop); }

void SoundManager::OnFieldsSet() { audioSource.SetLoop(loop); }

void SoundManager::Start() { BuildSounds(); }

void SoundManager::BuildSounds() {
  if (soundsBuilt) return;
  soundsBuilt = true;
  for (const std::string& name : clipList) {
    if (sounds.count(name)) {
      // Both entries name the same clip file, so nothing is lost by keeping one.
      Engine::Log::Warning("the sound " + name + " is listed twice in the clip list of " + Object()->Path());
      continue;
    }
    if (!Engine::Audio::HasClip(name)) {
      Engine::Log::Error("the sound " + name + " of " + Object()->Path() + " has no clip in sounds/");
      continue;
    }
    sounds.insert(name);
  }
}

bool SoundManager::HasSound(const std::string& name) {
  BuildSounds();
  return sounds.count(name) != 0;
}

void SoundManager::Play(const std::string& name) {
  if (GameSettings::mute) return;
  SoundManager* self = Instance();
  if (!self) return;
  if (!self->HasSound(name)) {
    Engine::Log::Error("Sound not found: " + name);
    return;
  }
  // Effects play at full volume, apart from the loop's fades.
  Engine::Audio::PlayOneShot(name);
}

void SoundManager::FadePlay(const std::string& name) {
  if (GameSettings::mute || isLoopPlaying) return;
  SoundManager* self = Instance();
  if (!self) return;
  // Checked before the loop is marked as playing, so that a wrong name cannot block every later
  // FadePlay.
  if (!self->HasSound(name)) {
    Engine::Log::Error("Sound not found: " + name);
    return;
  }
  isLoopPlaying = true;
  Engine::AudioSource& source = self->audioSource;
  source.SetClip(name);
  source.SetVolume(0);
  source.Play();
  self->StartFade(0, 1, nullptr);
}

void SoundManager::FadeStop() {
  isLoopPlaying = false;
  SoundManager* self = Instance();
  if (!self) return;
  // From wherever a fade-in has got to, so that stopping early does not jump to full volume.
  self->StartFade(self->audioSource.GetVolume(), 0, [self] {
    self->audioSource.Stop();
    self->audioSource.SetVolume(1);
  });
}

void SoundManager::StartFade(float from, float to, std::function<void()> finish) {
  // A new fade replaces the running one: a fade-out's stop must not cut a loop started after it.
  fade = Fade{from, to, Engine::Time::GameNanos(), std::move(finish)};
  audioSource.SetVolume(from);
}

void SoundManager::Update() { StepFade(); }

void SoundManager::StepFade() {
  if (!fade) return;
  std::int64_t elapsed = Engine::Time::GameNanos() - fade->startNanos;
  double t = std::clamp(static_cast<double>(elapsed) / static_cast<double>(FADE_NANOS), 0.0, 1.0);
  audioSource.SetVolume(static_cast<float>(fade->from + (fade->to - fade->from) * t));
  if (t < 1) return;
  std::function<void()> finish = std::move(fade->finish);
  fade.reset();
  if (finish) finish();
}

ENGINE_REGISTER_COMPONENT(SoundManager);

}  // namespace Karv

namespace {
// Whatever links this module is reset with it (Engine::ResetAll).
const Engine::ResetRegistration resetSoundManager(Engine::ResetStage::Game, "sound manager",
                                                  [] { Karv::SoundManager::ResetLoopState(); });
}  // namespace
