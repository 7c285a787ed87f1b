/*
 * Plays clips through Audio and AudioSource and checks what was recorded, what was logged and what
 * still counts as playing. The fixture writes small generated sound files into a temporary
 * directory and makes it the asset root, so the tests use no committed sounds. Results are read
 * back through Audio::Played(), IsPlaying() and LogCapture, and playing time passes by
 * Time::Advance instead of waiting. The last two tests ask for the mixer back-end, which depends
 * on the SDL_AUDIODRIVER environment variable.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Reset.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// A mono 16-bit WAV of `frames` silent samples.
std::string Wav(int rate, int frames) {
  // WAV fields are little-endian, so the low byte goes first; each char() keeps just the low eight
  // bits of the shifted value.
  auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  // Two bytes for each mono 16-bit sample: 2205 frames give 4410 bytes.
  const std::uint32_t data = static_cast<std::uint32_t>(frames) * 2;
  // The RIFF size counts all that follows its own eight bytes: 36 bytes of header plus the data,
  // so 4446 for 4410 data bytes.
  return "RIFF" + u32(36 + data) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(rate) + u32(rate * 2) + u16(2) +
         u16(16) + "data" + u32(data) + std::string(data, '\0');
}

// The headers of an Ogg Vorbis stream of `samples` samples at `rate` (no audio data: enough for a
// back-end that never decodes).
std::string OggHeaders(std::uint32_t rate, std::uint64_t samples) {
  // Writes the low n bytes of v, lowest first. Past the eighth byte it writes zeros, because
  // shifting a 64-bit value by 64 or more is undefined; le(0, 12) below gets that far.
  auto le = [](std::uint64_t v, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += i < 8 ? char((v >> (8 * i)) & 0xFF) : char(0);
    return out;
  };
  // The identification packet: 7 + 4 + 1 + 4 + 12 + 2 = 30 bytes, with one channel and the rate
  // after the version.
  const std::string id = "\x01vorbis" + le(0, 4) + "\x01" + le(rate, 4) + le(0, 12) + "\xB8\x01";
  // Flag 2 marks the page that begins the stream. The packet's 30 bytes fit a single segment
  // length byte, which can hold a packet of at most 254 bytes.
  const std::string first = "OggS" + std::string(1, '\0') + "\x02" + le(0, 8) + le(1, 4) + le(0, 4) + le(0, 4) +
                            "\x01" + std::string(1, char(id.size())) + id;
  // Flag 4 marks the page that ends the stream, and its granule position carries the total sample
  // count. It is the one place where the length is stored: 88200 at 44100 Hz is 2 s.
  const std::string last =
      "OggS" + std::string(1, '\0') + "\x04" + le(samples, 8) + le(1, 4) + le(1, 4) + le(0, 4) + std::string(1, '\0');
  return first + last;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // A writable array, since mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/audio-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    fs::create_directories(dir / "sounds");
    Write("Click.wav", Wav(22050, 2205));   // 0.1 s
    Write("Music.wav", Wav(22050, 22050));  // 1 s
    Write("Broken.wav", "RIFF this is no wave");
    Write("Theme.ogg", OggHeaders(44100, 88200));  // 2 s
    Write("NotOgg.ogg", "RIFF");
    Assets::SetRoot(dir.string());
    ResetAll();
  }
  // The asset root and the log echo are shared by the whole process, so both are put back for the
  // tests that run next.
  void TearDown() override {
    ResetAll();
    Assets::SetRoot(PROJECT_SOURCE_TREE "/assets");
    fs::remove_all(dir);
    Log::SetEcho(true);
  }
  // The "sounds" directory must exist first, as a stream that fails to open is not reported here.
  // The temporary stream closes at the end of the statement, so the file is complete on return.
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / "sounds" / name, std::ios::binary) << bytes;
  }
  fs::path dir;
};

TEST_F(AudioTest, OneShotsAreRecordedWithTheirVolume) {
  Audio::PlayOneShot("Click");
  Audio::PlayOneShot("Click", 0.25f);
  Audio::PlayOneShot("Music", 7.0f);  // clamped
  const auto& played = Audio::Played();
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[0].clip, "Click");
  EXPECT_FALSE(played[0].loop);
  EXPECT_FLOAT_EQ(played[0].volume, 1.0f);
  EXPECT_FLOAT_EQ(played[1].volume, 0.25f);
  EXPECT_FLOAT_EQ(played[2].volume, 1.0f);
  EXPECT_NEAR(Audio::ClipLength("Music"), 1.0, 1e-6);
  // Broken files are listed too: playing them is what reports them.
  EXPECT_EQ(Audio::AvailableClips(), (std::vector<std::string>{"Broken", "Click", "Music", "NotOgg", "Theme"}));
  EXPECT_NEAR(Audio::ClipLength("Theme"), 2.0, 1e-6);
  Audio::ClearPlayed();
  EXPECT_TRUE(Audio::Played().empty());
}

TEST_F(AudioTest, MissingOrBrokenClipsAreLoggedOnceAndPlayNothing) {
  struct Case {
    const char* name;
    const char* logged;
  };
  // Each name goes through HasClip, two one-shots and a source, and all of that together may log
  // just one error.
  for (const Case& c : {Case{"Nothing", "sounds/Nothing.wav"}, Case{"Broken", "sounds/Broken.wav"},
                        Case{"NotOgg", "sounds/NotOgg.ogg"}, Case{"../Click", "not a clip name"}}) {
    SCOPED_TRACE(c.name);
    // A new capture for each name keeps the count from including earlier cases.
    LogCapture log;
    EXPECT_FALSE(Audio::HasClip(c.name));
    Audio::PlayOneShot(c.name);
    Audio::PlayOneShot(c.name);
    AudioSource source;
    source.SetClip(c.name);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(Audio::Played().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << log.Dump();
  }
  // A missing clip asked about first is not an error of its own: the caller reports it.
  LogCapture log;
  EXPECT_FALSE(Audio::HasClip("AlsoMissing"));
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(Audio::HasClip("Click"));
}

// Played() keeps the volume from the moment of Play(): the later fade to 0.5 neither changes the
// recorded 0.0 nor adds an entry.
TEST_F(AudioTest, SourcesLoopUntilStoppedOrEndOnTheRealClock) {
  AudioSource music;
  music.SetClip("Music");
  music.SetLoop(true);
  music.SetVolume(0.0f);
  music.Play();
  EXPECT_TRUE(music.IsPlaying());
  music.SetVolume(0.5f);  // a fade in
  EXPECT_FLOAT_EQ(music.GetVolume(), 0.5f);
  // Five times the length of the 1 s clip, so only looping can keep it playing.
  Time::Advance(5'000'000'000);
  EXPECT_TRUE(music.IsPlaying());
  music.Stop();
  EXPECT_FALSE(music.IsPlaying());
  ASSERT_EQ(Audio::Played().size(), 1u);
  EXPECT_TRUE(Audio::Played()[0].loop);
  EXPECT_FLOAT_EQ(Audio::Played()[0].volume, 0.0f);

  AudioSource once;
  once.SetClip("Click");
  once.Play();
  // Click lasts 100 ms: it still plays at 90 ms and has ended at 110 ms.
  Time::Advance(90'000'000);
  EXPECT_TRUE(once.IsPlaying());
  Time::Advance(20'000'000);
  EXPECT_FALSE(once.IsPlaying());
  once.Play();  // replays from the start
  EXPECT_TRUE(once.IsPlaying());
  Audio::StopAll();
  EXPECT_FALSE(once.IsPlaying());

  once.SetVolume(0.5f);
  once.PlayOneShot("Click", 0.5f);
  // The source's volume multiplies the one-shot's: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(Audio::Played().back().volume, 0.25f);
  EXPECT_FALSE(Audio::Played().back().loop);
}

TEST_F(AudioTest, MixerWithoutADeviceFallsBackToSilence) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied before setenv, which may invalidate the pointer getenv returned.
  const std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture log;
  EXPECT_EQ(Audio::Init(AudioBackend::Mixer), AudioBackend::Silent);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "No sound")) << log.Dump();
  Audio::PlayOneShot("Click");  // still recorded
  EXPECT_EQ(Audio::Played().size(), 1u);
  if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
}

// The tests run with SDL's dummy driver, which stands in for a sound device.
TEST_F(AudioTest, QuittingStopsTheMixerAtOnceAndAFreshStartStillOpensIt) {
  if (std::getenv("SDL_AUDIODRIVER") == nullptr || std::string(std::getenv("SDL_AUDIODRIVER")) != "dummy")
    GTEST_SKIP() << "needs SDL_AUDIODRIVER=dummy";
  ASSERT_EQ(Audio::Init(AudioBackend::Mixer), AudioBackend::Mixer);
  AudioSource music;
  music.SetClip("Music");
  music.SetLoop(true);
  music.Play();
  EXPECT_TRUE(music.IsPlaying());
  Audio::ShutdownAtExit();
  EXPECT_EQ(Audio::Backend(), AudioBackend::Silent);
  EXPECT_FALSE(music.IsPlaying());
  Audio::PlayOneShot("Click");  // recorded, never handed to the mixer left open
  EXPECT_EQ(Audio::Played().back().clip, "Click");
  // The device left open is closed properly before it is opened again.
  ASSERT_EQ(Audio::Init(AudioBackend::Mixer), AudioBackend::Mixer);
  // The source keeps its clip and loop setting across the shutdown, so Play() alone starts it
  // again.
  music.Play();
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_GT(Audio::ClipLength("Music"), 0.99);
}

}  // namespace
