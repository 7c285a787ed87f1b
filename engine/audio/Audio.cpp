#include "engine/audio/Audio.h"
#include "engine/audio/WavHeader.h"
#include "engine/core/Reset.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;

// The first channels of the mixer belong to audio sources, so that a one-shot effect never takes a
// source's channel and a source can tell its own clip from whatever plays next.
constexpr int SOURCE_CHANNELS = 8;
constexpr int INITIAL_CHANNELS = 40;
constexpr int MAX_CHANNELS = 256;
constexpr std::size_t MAX_RECORDS = 1000;
constexpr std::int64_t NANOS_PER_SECOND = 1000000000;

// The mixer and the decoders and sound servers it brings (fluidsynth, jack, pulse and more) are
// loaded when the first window asks for sound, not before main: headless runs and tests never need
// them.
#define MIXER_FUNCTIONS(X)                                                                                          \
  X(Init)                                                                                                           \
  X(Quit) X(OpenAudio) X(CloseAudio) X(QuerySpec) X(AllocateChannels) X(ReserveChannels) X(LoadWAV_RW) X(FreeChunk) \
      X(Playing) X(HaltChannel) X(Volume) X(PlayChannelTimed)

struct MixerFunctions {
#define MIXER_MEMBER(name) decltype(&::Mix_##name) name = nullptr;
  MIXER_FUNCTIONS(MIXER_MEMBER)
#undef MIXER_MEMBER
};

// Filled once the library is loaded; only called while the mixer back-end is open.
MixerFunctions mix;

bool LoadMixer(std::string& problem) {
  static SharedLibrary library;
  static bool loaded = false;
  if (loaded) return true;
  if (!library.Open({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"})) {
    problem = library.Problem();
    return false;
  }
  bool found = true;
#define MIXER_FIND(name) found = found && library.Find("Mix_" #name, mix.name);
  MIXER_FUNCTIONS(MIXER_FIND)
#undef MIXER_FIND
  if (!found) {
    problem = library.Problem();
    return false;
  }
  loaded = true;
  return true;
}

struct ClipData {
  bool ok = false;
  bool reported = false;  // its problem was logged
  std::string file;       // "" when no file was found
  std::int64_t lengthNanos = 0;
  Mix_Chunk* chunk = nullptr;
};

struct State {
  AudioBackend backend = AudioBackend::Silent;
  float master = 1.0f;
  std::map<std::string, ClipData> clips;
  std::vector<PlayRecord> played;
  std::set<AudioSource*> sources;
  bool channelTaken[SOURCE_CHANNELS] = {};
  bool mixerOpen = false;       // the device is open (also after ShutdownAtExit, until the process ends)
  bool audioSubsystem = false;  // SDL audio is initialised
  int mixFrequency = 0;
  int mixChannels = 0;
  Uint16 mixFormat = 0;
};

State& S() {
  // Never destroyed: audio sources held by static managers may go away after it would.
  static State* state = new State();
  return *state;
}

float Clamp01(float v) {
  if (!(v >= 0.0f)) return 0.0f;  // NaN too
  return v > 1.0f ? 1.0f : v;
}

int MixVolume(float volume) {
  return static_cast<int>(std::lround(Clamp01(volume) * Clamp01(S().master) * MIX_MAX_VOLUME));
}

// Clip names are plain names: they must not reach outside the sounds folder.
bool ValidName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos && name[0] != '.';
}

std::int64_t LengthOf(std::uint64_t bytes, int frequency, int channels, Uint16 format) {
  const int frameBytes = channels * (SDL_AUDIO_BITSIZE(format) / 8);
  if (frequency <= 0 || frameBytes <= 0) return 0;
  return static_cast<std::int64_t>(bytes / static_cast<std::uint64_t>(frameBytes)) * NANOS_PER_SECOND / frequency;
}

// The length of an Ogg Vorbis file from its headers alone: the sample rate of the identification
// header and the granule position (samples so far) of the last page. 0 when either is not found.
std::int64_t OggVorbisLength(const std::string& bytes) {
  auto le = [&](std::size_t at, int count) {
    std::uint64_t v = 0;
    for (int i = count - 1; i >= 0; --i)
      v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
  };
  const std::size_t id = bytes.find("\x01vorbis");
  if (id == std::string::npos || id + 16 > bytes.size()) return 0;
  const std::uint64_t rate = le(id + 12, 4);
  const std::size_t last = bytes.rfind("OggS");
  if (rate == 0 || last == std::string::npos || last + 14 > bytes.size() || bytes[last + 4] != 0) return 0;
  const std::uint64_t granule = le(last + 6, 8);
  if (granule == ~0ull || granule > rate * 86400) return 0;
  return static_cast<std::int64_t>(granule * 1000000ull / rate) * 1000;
}

// The silent back-end checks a clip as the mixer would, without a device: WAV files by their
// headers (decoded only in a coding the header reader does not follow), Ogg files by their signature,
// both measured from their headers.
bool CheckSilently(ClipData& clip, std::string& problem) {
  if (clip.file.size() > 4 && clip.file.compare(clip.file.size() - 4, 4, ".ogg") == 0) {
    std::ifstream in(clip.file, std::ios::binary);
    std::string bytes;
    std::error_code ec;
    const auto size = fs::file_size(clip.file, ec);
    if (!ec && size <= 64u * 1024u * 1024u) {
      bytes.resize(static_cast<std::size_t>(size));
      in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const bool ok = in && bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0;
    if (!ok) {
      problem = "not an Ogg file";
      return false;
    }
    clip.lengthNanos = OggVorbisLength(bytes);
    return true;
  }
  // Plain PCM and float files are judged by their headers, so that a run without a device never
  // loads SDL for them; other codings are left to SDL's decoder.
  WavInfo info;
  switch (ReadWavHeader(clip.file, info, problem)) {
    case WavCheck::Playable:
      clip.lengthNanos =
          info.frequency > 0 ? static_cast<std::int64_t>(info.frames) * NANOS_PER_SECOND / info.frequency : 0;
      return true;
    case WavCheck::Broken: return false;
    case WavCheck::Unknown: break;
  }
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(clip.file.c_str(), &spec, &buffer, &length) == nullptr) {
    problem = SDL_GetError();
    return false;
  }
  clip.lengthNanos = LengthOf(length, spec.freq, spec.channels, spec.format);
  SDL_FreeWAV(buffer);
  return true;
}

bool LoadWithMixer(ClipData& clip, std::string& problem) {
  clip.chunk = mix.LoadWAV_RW(SDL_RWFromFile(clip.file.c_str(), "rb"), 1);
  if (clip.chunk == nullptr) {
    problem = SDL_GetError();
    return false;
  }
  const State& s = S();
  clip.lengthNanos = LengthOf(clip.chunk->alen, s.mixFrequency, s.mixChannels, s.mixFormat);
  return true;
}

// Finds, loads and caches a clip. `reportMissing` logs a missing file (once); a broken file is
// always logged (once).
ClipData* FindClip(const std::string& name, bool reportMissing) {
  State& s = S();
  auto [it, fresh] = s.clips.try_emplace(name);
  ClipData& clip = it->second;
  if (fresh) {
    std::string problem;
    if (!ValidName(name)) {
      problem = "not a clip name";
    } else {
      for (const char* ext : {".wav", ".ogg"}) {
        const std::string candidate = Assets::Resolve("sounds/" + name + ext);
        std::error_code ec;
        if (!candidate.empty() && fs::is_regular_file(candidate, ec)) {
          clip.file = candidate;
          break;
        }
      }
    }
    if (!clip.file.empty()) {
      clip.ok = s.backend == AudioBackend::Mixer ? LoadWithMixer(clip, problem) : CheckSilently(clip, problem);
      if (!clip.ok) {
        Log::Error("Audio clip " + clip.file + " cannot be played: " + problem);
        clip.reported = true;
      }
    } else if (!problem.empty()) {
      Log::Error("Audio clip \"" + name + "\": " + problem);
      clip.reported = true;
    }
  }
  if (!clip.ok && !clip.reported && reportMissing) {
    Log::Error("Audio clip not found: " + Assets::Root() + "/sounds/" + name + ".wav (or .ogg)");
    clip.reported = true;
  }
  return clip.ok ? &clip : nullptr;
}

void Record(const std::string& name, bool loop, float volume) {
  auto& played = S().played;
  if (played.size() >= MAX_RECORDS) played.erase(played.begin());
  played.push_back({name, loop, volume, Time::RealNanos()});
}

void FreeClips() {
  State& s = S();
  for (auto& [name, clip] : s.clips) {
    if (clip.chunk != nullptr) mix.FreeChunk(clip.chunk);
  }
  s.clips.clear();
}

int TakeSourceChannel() {
  State& s = S();
  for (int i = 0; i < SOURCE_CHANNELS; ++i) {
    if (!s.channelTaken[i]) {
      s.channelTaken[i] = true;
      return i;
    }
  }
  return -1;
}

// A free channel for a one-shot effect (beyond the sources' ones), growing the mixer when all play.
int FreeEffectChannel() {
  int count = mix.AllocateChannels(-1);
  for (int i = SOURCE_CHANNELS; i < count; ++i) {
    if (mix.Playing(i) == 0) return i;
  }
  if (count >= MAX_CHANNELS) return -1;
  mix.AllocateChannels(std::min(MAX_CHANNELS, count + 16));
  return count;
}

void CloseMixer() {
  State& s = S();
  mix.HaltChannel(-1);
  FreeClips();
  mix.CloseAudio();
  mix.Quit();
  s.mixerOpen = false;
}

}  // namespace

void Audio::ReleaseSources() {
  State& s = S();
  std::fill(std::begin(s.channelTaken), std::end(s.channelTaken), false);
  for (AudioSource* source : s.sources) {
    source->playing = false;
    source->channel = -1;
  }
}

AudioBackend Audio::Init(AudioBackend backend) {
  Shutdown();
  State& s = S();
  if (backend == AudioBackend::Silent) return s.backend;

  std::string problem;
  if (!LoadMixer(problem)) {
    Log::Warning("No sound: the sound mixer cannot be loaded (" + problem + ")");
    return s.backend;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No sound: the audio system cannot start (") + SDL_GetError() + ")");
    return s.backend;
  }
  // Without a device SDL audio stays initialised until Shutdown: quitting it here would wait for the
  // thread that watches for devices to wake from its sleep (up to a tenth of a second).
  s.audioSubsystem = true;
  mix.Init(MIX_INIT_OGG);
  if (mix.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning(std::string("No sound: the audio device cannot be opened (") + SDL_GetError() + ")");
    mix.Quit();
    return s.backend;
  }
  s.mixerOpen = true;
  mix.QuerySpec(&s.mixFrequency, &s.mixFormat, &s.mixChannels);
  mix.AllocateChannels(INITIAL_CHANNELS);
  mix.ReserveChannels(SOURCE_CHANNELS);
  s.backend = AudioBackend::Mixer;
  Log::Info(std::string("Audio output: ") + (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
  return s.backend;
}

void Audio::Shutdown() {
  State& s = S();
  if (s.mixerOpen) CloseMixer();
  FreeClips();
  ReleaseSources();
  s.backend = AudioBackend::Silent;
  if (s.audioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.audioSubsystem = false;
}

void Audio::ShutdownAtExit() {
  State& s = S();
  // Closing the device and SDL audio would join their threads, each of which may be asleep in the
  // middle of a wait; the process ending closes the device at once. Silence is enough until then:
  // halted channels hold no clip, and the mixer is never called again.
  if (s.mixerOpen) mix.HaltChannel(-1);
  ReleaseSources();
  s.backend = AudioBackend::Silent;
}

AudioBackend Audio::Backend() { return S().backend; }

bool Audio::HasClip(const std::string& name) { return FindClip(name, false) != nullptr; }

std::vector<std::string> Audio::AvailableClips() {
  std::vector<std::string> names;
  const std::string dir = Assets::Resolve("sounds");
  std::error_code ec;
  if (dir.empty() || !fs::is_directory(dir, ec)) return names;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const fs::path& file = entry.path();
    const std::string ext = file.extension().string();
    if ((ext == ".wav" || ext == ".ogg") && entry.is_regular_file(ec) && ValidName(file.stem().string())) {
      names.push_back(file.stem().string());
    }
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

double Audio::ClipLength(const std::string& name) {
  const ClipData* clip = FindClip(name, false);
  return clip == nullptr ? 0.0 : static_cast<double>(clip->lengthNanos) / NANOS_PER_SECOND;
}

void Audio::PlayOneShot(const std::string& name, float volume) {
  ClipData* clip = FindClip(name, true);
  if (clip == nullptr) return;
  Record(name, false, Clamp01(volume));
  if (S().backend != AudioBackend::Mixer) return;
  const int channel = FreeEffectChannel();
  if (channel < 0) return;  // hundreds of effects at once: one more is not missed
  mix.Volume(channel, MixVolume(volume));
  mix.PlayChannelTimed(channel, clip->chunk, 0, -1);
}

void Audio::StopAll() {
  State& s = S();
  for (AudioSource* source : s.sources) source->playing = false;
  if (s.backend == AudioBackend::Mixer) mix.HaltChannel(-1);
}

void Audio::SetMasterVolume(float volume) {
  State& s = S();
  s.master = Clamp01(volume);
  if (s.backend != AudioBackend::Mixer) return;
  for (AudioSource* source : s.sources) {
    if (source->channel >= 0) mix.Volume(source->channel, MixVolume(source->volume));
  }
}

float Audio::MasterVolume() { return S().master; }

const std::vector<PlayRecord>& Audio::Played() { return S().played; }
void Audio::ClearPlayed() { S().played.clear(); }

AudioSource::AudioSource() { S().sources.insert(this); }

AudioSource::~AudioSource() {
  Stop();
  State& s = S();
  if (channel >= 0 && channel < SOURCE_CHANNELS) s.channelTaken[channel] = false;
  s.sources.erase(this);
}

void AudioSource::SetClip(const std::string& name) {
  if (name == clip) return;
  Stop();
  clip = name;
}

void AudioSource::Play() {
  Stop();
  if (clip.empty()) return;
  ClipData* data = FindClip(clip, true);
  if (data == nullptr) return;
  playing = true;
  startNanos = Time::RealNanos();
  Record(clip, loop, volume);
  if (S().backend != AudioBackend::Mixer) return;
  if (channel < 0) channel = TakeSourceChannel();
  if (channel < 0) {
    Log::Warning("More than " + std::to_string(SOURCE_CHANNELS) + " audio sources: \"" + clip + "\" is not played");
    playing = false;
    return;
  }
  mix.Volume(channel, MixVolume(volume));
  mix.PlayChannelTimed(channel, data->chunk, loop ? -1 : 0, -1);
}

void AudioSource::Stop() {
  playing = false;
  if (S().backend == AudioBackend::Mixer && channel >= 0) mix.HaltChannel(channel);
}

bool AudioSource::IsPlaying() const {
  if (!playing) return false;
  if (S().backend == AudioBackend::Mixer) return channel >= 0 && mix.Playing(channel) != 0;
  if (loop) return true;
  auto it = S().clips.find(clip);
  const std::int64_t length = it == S().clips.end() ? 0 : it->second.lengthNanos;
  return Time::RealNanos() - startNanos < length;
}

void AudioSource::SetVolume(float value) {
  volume = Clamp01(value);
  if (S().backend == AudioBackend::Mixer && channel >= 0) mix.Volume(channel, MixVolume(volume));
}

void AudioSource::SetLoop(bool value) {
  // As with any player: the new setting applies from the next Play().
  loop = value;
}

void AudioSource::PlayOneShot(const std::string& name, float volumeScale) {
  Audio::PlayOneShot(name, Clamp01(volumeScale) * volume);
}

}  // namespace Engine

namespace {
// Whatever links this module is reset with it (Engine::ResetAll).
const Engine::ResetRegistration resetAudio(Engine::ResetStage::Services, "audio", [] {
  // The silent back-end and no cached clips: the next test may use another asset folder.
  Engine::Audio::Shutdown();
  Engine::Audio::ClearPlayed();
  Engine::Audio::SetMasterVolume(1.0f);
});
}  // namespace
