// Sound in the browser: the clips of the asset folder decoded and played by Web Audio
// (browser/js/library.js), one-shot effects over whatever plays and sources with a volume and a loop.
// What was started is recorded as on the desktop. Browsers start sound only after the player's
// first gesture on the page: sounds asked for before then are recorded and not heard.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "engine/audio/Audio.h"
#include "engine/audio/WavHeader.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

extern "C" {
// Plays the decoded clip of `path` (decoding it first if needed) on voice `voice` (a new voice when
// -1); answers the voice, or -1 when the clip cannot be played.
int web_audio_play(const char* path, int voice, int loop, double volume);
void web_audio_stop(int voice);
void web_audio_volume(int voice, double volume);
void web_audio_stop_all();
}

namespace Engine {

namespace {
namespace fs = std::filesystem;
// At this count the oldest record is dropped for each new one, so a long session does not grow the
// list without limit.
constexpr std::size_t MAX_RECORDS = 1000;

// The remembered outcome of one name's look-up. A failed look-up is kept too, with ok false.
struct ClipData {
  bool ok = false;
  std::string file;
  // Filled only from a playable .wav header; it stays 0 for an .ogg.
  std::int64_t lengthNanos = 0;
};

struct State {
  AudioBackend backend = AudioBackend::Silent;
  float master = 1.0f;
  std::map<std::string, ClipData> clips;
  std::vector<PlayRecord> played;
  // Not owned: each source adds itself in its constructor and takes itself out in its destructor,
  // so the pointers here are to living sources.
  std::set<AudioSource*> sources;
};

// The state is allocated once and never freed, so a source destroyed during program exit can still
// reach it.
State& S() {
  static State* state = new State();
  return *state;
}

float Clamp01(float v) {
  // The negated test also catches NaN, which fails every comparison and so becomes 0 here.
  if (!(v >= 0.0f)) return 0.0f;
  return v > 1.0f ? 1.0f : v;
}

bool ValidName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos && name[0] != '.';
}

// Looks on disk once per name and answers from the map afterwards, so a file added later is not
// noticed until Init or Shutdown clears the map. The reference survives later insertions, as map
// nodes do not move, but not that clearing.
const ClipData& Clip(const std::string& name) {
  auto it = S().clips.find(name);
  if (it != S().clips.end()) return it->second;
  ClipData data;
  if (ValidName(name)) {
    // The .wav is tried first and wins when both exist. A broken .wav ends the search, so an .ogg
    // of the same name is not used in its place.
    for (const char* ext : {".wav", ".ogg"}) {
      const std::string file = Assets::Resolve("sounds/" + name + ext);
      if (!fs::exists(file)) continue;
      data.file = file;
      if (std::string(ext) == ".wav") {
        WavInfo info;
        std::string problem;
        const WavCheck check = ReadWavHeader(file, info, problem);
        if (check == WavCheck::Broken) {
          Log::Error("Sound file " + file + " cannot be played: " + problem);
          break;
        }
        // The frequency test guards the division. For example, 22050 frames at 44100 per second
        // give 500000000 nanoseconds, half a second.
        if (check == WavCheck::Playable && info.frequency > 0)
          data.lengthNanos = static_cast<std::int64_t>(info.frames * 1000000000ull / info.frequency);
      }
      data.ok = true;
      break;
    }
  }
  return S().clips.emplace(name, data).first->second;
}

void Record(const std::string& clip, bool loop, float volume) {
  auto& played = S().played;
  if (played.size() >= MAX_RECORDS) played.erase(played.begin());
  played.push_back({clip, loop, volume, Time::RealNanos()});
}

bool Audible() { return S().backend == AudioBackend::Mixer; }
}  // namespace

AudioBackend Audio::Init(AudioBackend backend) {
  S().clips.clear();
  S().backend = backend;
  return backend;
}
void Audio::Shutdown() {
  StopAll();
  S().clips.clear();
  S().backend = AudioBackend::Silent;
}
void Audio::ShutdownAtExit() { Shutdown(); }
AudioBackend Audio::Backend() { return S().backend; }
bool Audio::HasClip(const std::string& name) { return Clip(name).ok; }

std::vector<std::string> Audio::AvailableClips() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(Assets::Resolve("sounds"), ec)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".wav" || ext == ".ogg") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  // A clip present as both step.wav and step.ogg gives "step" twice; sorting has put the two side
  // by side, which unique needs.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

double Audio::ClipLength(const std::string& name) { return Clip(name).lengthNanos / 1e9; }

void Audio::PlayOneShot(const std::string& name, float volume) {
  const ClipData& clip = Clip(name);
  if (!clip.ok) {
    Log::Error("Sound \"" + name + "\" is not found in " + Assets::Resolve("sounds"));
    return;
  }
  // Recorded before the backend is asked, so a silent run leaves the same history. The record
  // holds the volume as given, not the clamped one.
  Record(name, false, volume);
  if (Audible()) web_audio_play(clip.file.c_str(), -1, 0, Clamp01(volume) * Clamp01(S().master));
}

void Audio::StopAll() {
  web_audio_stop_all();
  for (AudioSource* s : S().sources) s->playing = false;
}

// Reaches only voices held by sources. A one-shot's voice is not kept, so it goes on at the volume
// it started with.
void Audio::SetMasterVolume(float volume) {
  S().master = Clamp01(volume);
  for (AudioSource* s : S().sources)
    if (s->channel >= 0) web_audio_volume(s->channel, s->volume * S().master);
}
float Audio::MasterVolume() { return S().master; }
const std::vector<PlayRecord>& Audio::Played() { return S().played; }
void Audio::ClearPlayed() { S().played.clear(); }
// Forgets the voices without stopping them; the next Play of each source then asks for a new one.
void Audio::ReleaseSources() {
  for (AudioSource* s : S().sources) s->channel = -1;
}

AudioSource::AudioSource() { S().sources.insert(this); }
AudioSource::~AudioSource() {
  Stop();
  S().sources.erase(this);
}
void AudioSource::SetClip(const std::string& name) { clip = name; }

void AudioSource::Play() {
  if (clip.empty()) return;
  const ClipData& data = Engine::Clip(clip);
  if (!data.ok) {
    Log::Error("Sound \"" + clip + "\" is not found in " + Assets::Resolve("sounds"));
    return;
  }
  Record(clip, loop, volume);
  playing = true;
  startNanos = Time::RealNanos();
  // The first call passes -1 and gets a new voice; later calls pass the voice held, so the source
  // restarts on it instead of sounding twice.
  if (Audible())
    channel = web_audio_play(data.file.c_str(), channel, loop ? 1 : 0, Clamp01(volume) * Clamp01(S().master));
}

void AudioSource::Stop() {
  playing = false;
  if (channel >= 0) web_audio_stop(channel);
}

// Worked out from the clock and the clip's length, without asking the browser, so it answers on a
// silent backend too. A looping source plays until it is stopped.
bool AudioSource::IsPlaying() const {
  if (!playing) return false;
  if (loop) return true;
  // The count comes first because operator[] alone would add an empty entry, which Clip would
  // later take for a failed look-up.
  const std::int64_t length = S().clips.count(clip) ? S().clips[clip].lengthNanos : 0;
  return Time::RealNanos() - startNanos < length;
}

void AudioSource::SetVolume(float value) {
  volume = Clamp01(value);
  if (channel >= 0) web_audio_volume(channel, volume * S().master);
}
void AudioSource::SetLoop(bool value) { loop = value; }
// The two volumes multiply: a source at 0.5 with a scale of 0.5 plays at 0.25 before the master
// volume. The sound has its own voice, so stopping the source does not cut it.
void AudioSource::PlayOneShot(const std::string& name, float volumeScale) {
  Audio::PlayOneShot(name, volume * volumeScale);
}

}  // namespace Engine
