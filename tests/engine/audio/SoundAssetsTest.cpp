// The committed sounds: every name the room plays exists, decodes, and is made the way the game
// expects (small mono files, effects short and without a click at either end).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/Audio.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Clip names without their extension; the test below adds ".wav" when it opens the file itself.
const char* const ROOM_SOUNDS[] = {"Accept",   "AirConditioner", "Card",      "Click",     "Drawer", "EntranceDoor",
                                   "Get",      "OpenBox",        "OpenCover", "PaintDoor", "Put",    "PutHeavy",
                                   "PutLight", "Remote",         "Screw",     "Spray",     "Switch", "Tube",
                                   "Unlock",   "Water"};

// Samples are stored as 16-bit values whatever the header says, so they mean something only once
// format and bits have been checked.
struct Wave {
  std::uint16_t format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  std::vector<std::int16_t> samples;
};

// Goes from the highest byte down, so the bytes 0x22 0x56 give 0x5622 = 22050. The unsigned char
// cast stops bytes from 0x80 up from being sign-extended into the result. There is no bounds
// check: the caller makes sure that at + bytes lies inside b.
std::uint32_t Le(const std::string& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

// Reads the plain PCM layout the sound tool writes.
bool ReadWave(const fs::path& file, Wave& out) {
  std::ifstream in(file, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Only the fixed 44-byte header is accepted, with the data chunk at offset 36. A valid WAV with
  // another chunk before its data is refused.
  if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 8, "WAVEfmt ") != 0 ||
      b.compare(36, 4, "data") != 0)
    return false;
  out.format = static_cast<std::uint16_t>(Le(b, 20, 2));
  out.channels = static_cast<std::uint16_t>(Le(b, 22, 2));
  out.rate = Le(b, 24, 4);
  out.bits = static_cast<std::uint16_t>(Le(b, 34, 2));
  const std::uint32_t bytes = Le(b, 40, 4);
  // A data size that runs past the end of the file is refused, which keeps the loop below inside
  // b.
  if (44 + static_cast<std::size_t>(bytes) > b.size()) return false;
  out.samples.resize(bytes / 2);
  for (std::size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = static_cast<std::int16_t>(Le(b, 44 + 2 * i, 2));
  return true;
}

TEST(SoundAssets, EveryRoomSoundAndTheLoopExistAndAreWellMade) {
  const std::string env = PROJECT_SOURCE_TREE "/assets";
  Assets::SetRoot(env);
  Audio::Init(AudioBackend::Silent);
  // Starts after Init, so it holds just what the lookups log; the check near the end wants it
  // empty.
  LogCapture log;
  std::vector<std::string> names(std::begin(ROOM_SOUNDS), std::end(ROOM_SOUNDS));
  names.push_back("Reject");
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Audio::HasClip(name));
    EXPECT_GT(Audio::ClipLength(name), 0.05);
    EXPECT_LT(Audio::ClipLength(name), 2.0);
    Wave w;
    ASSERT_TRUE(ReadWave(fs::path(env) / "sounds" / (name + ".wav"), w));
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, 22050u);
    EXPECT_EQ(w.bits, 16);
    int peak = 0;
    // Widened to int first, because the absolute value of -32768 does not fit in 16 bits.
    for (std::int16_t v : w.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 8000) << "audible";
    EXPECT_LT(peak, 32000) << "not clipped";
    EXPECT_LT(std::abs(w.samples.front()), 200) << "starts without a click";
    EXPECT_LT(std::abs(w.samples.back()), 200) << "ends without a click";
  }
  Wave loop;
  ASSERT_TRUE(ReadWave(fs::path(env) / "sounds" / "RoomTheme.wav", loop));
  // 176400 samples, which is 8 s at 22050 Hz.
  EXPECT_GT(loop.samples.size(), 22050u * 8);
  // A seamless loop: the jump from the last sample to the first is like an ordinary step inside.
  double meanStep = 0.0;
  // Averages the absolute difference between neighbours; n samples have n - 1 such steps, hence
  // the start at 1 and the divisor below.
  for (std::size_t i = 1; i < loop.samples.size(); ++i) meanStep += std::abs(loop.samples[i] - loop.samples[i - 1]);
  meanStep /= static_cast<double>(loop.samples.size() - 1);
  // With a mean step of 50, for example, the seam may jump by up to 200.
  EXPECT_LE(std::abs(loop.samples.front() - loop.samples.back()), 4.0 * meanStep);
  EXPECT_TRUE(log.Lines().empty()) << log.Dump();

  std::uintmax_t total = 0;
  // Counts every entry directly in the directory, not just the clips named above, against a budget
  // of 2 MiB.
  for (const auto& e : fs::directory_iterator(fs::path(env) / "sounds")) total += e.file_size();
  EXPECT_LT(total, 2u * 1024u * 1024u);
}

}  // namespace
