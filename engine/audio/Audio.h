// Sound output: clips by name (assets/sounds/<name>.wav or .ogg, loaded when first needed and
// cached), one-shot effects that play over whatever plays, and audio sources for music and fades.
// Two back-ends: SDL2_mixer for windowed play and a silent one (headless runs and tests) that never
// opens a device. Both record what was started, so that tests and the driver can read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

enum class AudioBackend { Silent, Mixer };

// One start of a sound: a one-shot effect or an audio source's Play().
struct PlayRecord {
  std::string clip;
  bool loop = false;
  float volume = 1.0f;         // the volume asked for, before the master volume
  std::int64_t realNanos = 0;  // real time of the start
};

class Audio {
 public:
  // Selects the back-end (dropping the clip cache). The mixer back-end falls back to the silent one,
  // with a warning, when no device can be opened. Answers the back-end in use. Until Init is called
  // the silent back-end is in use.
  static AudioBackend Init(AudioBackend backend);
  // Stops everything, releases the clips and closes the device (the silent back-end stays usable).
  // May wait for SDL's audio threads to finish a sleep.
  static void Shutdown();
  // The last audio call of a program that is about to exit: stops every sound at once and leaves the
  // device for the process's end to close, so quitting never waits on an audio thread. The silent
  // back-end is in use afterwards; Shutdown or Init still release everything properly.
  static void ShutdownAtExit();
  static AudioBackend Backend();

  // Whether a sound of that name exists and can be played (loads it). A clip file that exists but
  // cannot be read is logged once; a missing one is not (the caller says what is missing).
  static bool HasClip(const std::string& name);
  // The names of the clips in the sounds folder (files ending in .wav or .ogg), sorted; for a sound
  // manager that offers every clip the game ships.
  static std::vector<std::string> AvailableClips();
  // The clip's length in seconds (0 when unknown or missing).
  static double ClipLength(const std::string& name);
  // Plays a clip once over whatever plays; `volume` from 0 to 1. A missing or broken clip logs an
  // error naming its file once and plays nothing.
  static void PlayOneShot(const std::string& name, float volume = 1.0f);
  // Stops every sound that plays (sources stay as they are set up, but no longer play).
  static void StopAll();

  // Scales every sound, 0 to 1 (global mute is the game's concern, not the platform's).
  static void SetMasterVolume(float volume);
  static float MasterVolume();

  // What was started since the last ClearPlayed() (at most the last 1000 starts).
  static const std::vector<PlayRecord>& Played();
  static void ClearPlayed();

 private:
  // Forgets every source's channel: they play nothing until their next Play().
  static void ReleaseSources();
};

// A player of one clip at a time, looping or once, with its own volume (music, fades).
class AudioSource {
 public:
  AudioSource();
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  void SetClip(const std::string& name);
  const std::string& Clip() const { return clip; }
  // Starts the clip from its beginning (restarting it if it plays). Nothing plays without a clip
  // or with a missing one (logged once per clip).
  void Play();
  void Stop();
  // A looping clip plays until stopped; a one-shot one until its end (on the real clock).
  bool IsPlaying() const;
  // 0 to 1; takes effect at once, also on a playing clip.
  void SetVolume(float volume);
  float GetVolume() const { return volume; }
  void SetLoop(bool loop);
  bool GetLoop() const { return loop; }
  // Plays another clip once over this source's clip, scaled by this source's volume.
  void PlayOneShot(const std::string& name, float volumeScale = 1.0f);

 private:
  friend class Audio;
  std::string clip;
  float volume = 1.0f;
  bool loop = false;
  bool playing = false;         // Play() called and neither Stop() nor the end of a one-shot
  std::int64_t startNanos = 0;  // real time of Play()
  int channel = -1;             // mixer channel, -1 when none
};

}  // namespace Engine
