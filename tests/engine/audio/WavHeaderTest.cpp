/*
 * Feeds ReadWavHeader WAV files built byte by byte and holds its answers against SDL's own loader.
 * The helpers nest: U16 and U32 make little-endian fields, Chunk wraps a body, and Riff wraps the
 * chunks into a file image. The fixture writes each image to a temporary file, whose path then
 * goes to the reader and to SdlFrames. Playable files must give the same frame count in both, and
 * the Broken ones written here must be refused by SDL too.
 */
#include <gtest/gtest.h>
#include <SDL.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/audio/WavHeader.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

std::string U32(std::uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string U16(std::uint16_t v) { return {char(v), char(v >> 8)}; }
// An odd body gets a zero pad byte that the size field leaves out, so the next chunk starts at an
// even offset: "abc" is stored with size 3 but takes 4 bytes.
std::string Chunk(const std::string& id, const std::string& body) {
  return id + U32(static_cast<std::uint32_t>(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}
// An align of 0 means "work it out": stereo 24-bit gives 2 * 24 / 8 = 6. Cases whose block size
// should disagree with that, or where the division gives no usable value, pass their own; mono
// 12-bit would come out as 1.
std::string Fmt(int tag, int channels, int rate, int bits, int align = 0) {
  if (align == 0) align = channels * bits / 8;
  return Chunk("fmt ", U16(static_cast<std::uint16_t>(tag)) + U16(static_cast<std::uint16_t>(channels)) +
                           U32(static_cast<std::uint32_t>(rate)) + U32(static_cast<std::uint32_t>(rate * align)) +
                           U16(static_cast<std::uint16_t>(align)) + U16(static_cast<std::uint16_t>(bits)));
}
// An extensible header whose sub-format is `tag`.
std::string FmtExtensible(int tag, int channels, int rate, int bits) {
  const int align = channels * bits / 8;
  // The 22 is the size of the extension: 2 bytes of valid bits, a 4-byte mask and a 16-byte
  // sub-format whose first two bytes are the tag. The explicit length 14 is needed because the
  // literal contains zero bytes.
  return Chunk("fmt ", U16(0xFFFE) + U16(static_cast<std::uint16_t>(channels)) + U32(static_cast<std::uint32_t>(rate)) +
                           U32(static_cast<std::uint32_t>(rate * align)) + U16(static_cast<std::uint16_t>(align)) +
                           U16(static_cast<std::uint16_t>(bits)) + U16(22) + U16(static_cast<std::uint16_t>(bits)) +
                           U32(3) + U16(static_cast<std::uint16_t>(tag)) +
                           std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14));
}
// The size covers "WAVE" and the chunks but not the first eight bytes, so a file without chunks
// says 4.
std::string Riff(const std::string& chunks) {
  return "RIFF" + U32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}
std::string Data(std::size_t bytes) { return Chunk("data", std::string(bytes, '\x11')); }

class WavHeaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/wav-header-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { fs::remove_all(dir); }
  // The counter gives each file of a test its own name, so no case overwrites an earlier one.
  std::string Write(const std::string& bytes) {
    const std::string path = (dir / ("f" + std::to_string(++count) + ".wav")).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  fs::path dir;
  int count = 0;
};

// The frames SDL's decoder finds in a file (what the mixer would play), or -1 when it refuses it.
long long SdlFrames(const std::string& path) {
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // Null means SDL refused the file, and then there is no buffer to free.
  if (SDL_LoadWAV(path.c_str(), &spec, &buffer, &length) == nullptr) return -1;
  SDL_FreeWAV(buffer);
  // Divides by the frame size of the decoded format, not the file's. SDL widens 24-bit samples to
  // 32 bits, so 100 stereo frames arrive as 800 bytes, and 800 / (2 * 4) is 100 again.
  return static_cast<long long>(length) / (spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8));
}

}  // namespace

TEST_F(WavHeaderTest, PlainFilesAreMeasuredAsTheDecoderMeasuresThem) {
  struct Case {
    const char* what;
    std::string bytes;
    int channels, frequency, bits;
    std::uint64_t frames;
  };
  // Put together by hand because Chunk would write the true size. The header promises 4000 bytes
  // but 1001 follow: that is 500 whole 16-bit frames, and the odd byte is dropped.
  const std::string cut = Riff(Fmt(1, 1, 22050, 16) + "data" + U32(4000) + std::string(1001, '\0'));
  // Frames are data bytes divided by channels times sample bytes, even where the block alignment
  // says less: the last case has 8 bytes and an alignment of 2, yet counts 8 / 4 = 2 frames. The
  // LIST case also needs the reader to step over the pad byte to find the data.
  for (const Case& c : {
           Case{"mono 16-bit", Riff(Fmt(1, 1, 22050, 16) + Data(4410)), 1, 22050, 16, 2205},
           Case{"stereo 8-bit", Riff(Fmt(1, 2, 11025, 8) + Data(200)), 2, 11025, 8, 100},
           Case{"stereo 24-bit", Riff(Fmt(1, 2, 48000, 24) + Data(600)), 2, 48000, 24, 100},
           Case{"float", Riff(Fmt(3, 1, 44100, 32) + Data(400)), 1, 44100, 32, 100},
           Case{"extensible PCM", Riff(FmtExtensible(1, 2, 44100, 16) + Data(400)), 2, 44100, 16, 100},
           Case{"odd chunk before the data", Riff(Fmt(1, 1, 8000, 16) + Chunk("LIST", "abc") + Data(20)), 1, 8000, 16,
                10},
           Case{"data cut short", cut, 1, 22050, 16, 500},
           Case{"block alignment below a frame", Riff(Fmt(1, 2, 22050, 16, 2) + Data(8)), 2, 22050, 16, 2},
       }) {
    SCOPED_TRACE(c.what);
    const std::string path = Write(c.bytes);
    WavInfo info;
    std::string problem;
    // Fatal, so the first file that is not Playable ends the test, and the fields below are
    // compared only after a successful read.
    ASSERT_EQ(ReadWavHeader(path, info, problem), WavCheck::Playable) << problem;
    EXPECT_EQ(info.channels, c.channels);
    EXPECT_EQ(info.frequency, c.frequency);
    EXPECT_EQ(info.bitsPerSample, c.bits);
    EXPECT_EQ(info.frames, c.frames);
    EXPECT_EQ(static_cast<long long>(info.frames), SdlFrames(path));
  }
}

TEST_F(WavHeaderTest, DamagedFilesAreRefusedWithTheirReasonAndOtherCodingsLeftToTheDecoder) {
  struct Case {
    const char* what;
    std::string bytes;
    WavCheck check;
    const char* problem;
  };
  // The "no channels" case passes an alignment of 2 so that the channel count is its only zero. A
  // block wider than a frame gives Unknown, whereas the narrower one in the test above is
  // Playable.
  for (const Case& c : {
           Case{"empty", "", WavCheck::Broken, "not a RIFF WAVE file"},
           Case{"not a wave", "RIFF this is no wave", WavCheck::Broken, "not a RIFF WAVE file"},
           Case{"no format", Riff(Data(10)), WavCheck::Broken, "data chunk comes before the format"},
           Case{"no chunks", Riff(""), WavCheck::Broken, "no format chunk"},
           Case{"no data", Riff(Fmt(1, 1, 22050, 16)), WavCheck::Broken, "no data chunk"},
           Case{"short format", Riff(Chunk("fmt ", "12345678") + Data(4)), WavCheck::Broken,
                "format chunk is too short"},
           Case{"format past the end", Riff("fmt " + U32(16) + "1234"), WavCheck::Broken, "format chunk is too short"},
           Case{"no channels", Riff(Fmt(1, 0, 22050, 16, 2) + Data(4)), WavCheck::Broken, "no channels"},
           Case{"no rate", Riff(Fmt(1, 1, 0, 16) + Data(4)), WavCheck::Broken, "no rate"},
           Case{"ADPCM", Riff(Fmt(2, 1, 22050, 4, 256) + Data(256)), WavCheck::Unknown, ""},
           Case{"A-law", Riff(Fmt(6, 1, 8000, 8) + Data(8)), WavCheck::Unknown, ""},
           Case{"blocks wider than a frame", Riff(Fmt(1, 1, 22050, 16, 4) + Data(8)), WavCheck::Unknown, ""},
           Case{"12-bit PCM", Riff(Fmt(1, 1, 8000, 12, 2) + Data(8)), WavCheck::Unknown, ""},
       }) {
    SCOPED_TRACE(c.what);
    const std::string path = Write(c.bytes);
    WavInfo info;
    std::string problem;
    EXPECT_EQ(ReadWavHeader(path, info, problem), c.check);
    // Looks for the text anywhere in the message, so the reader may add details around it.
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    // Unknown is no refusal but leaves the decision to the decoder, so SDL's answer is compared
    // for Broken files only.
    if (c.check == WavCheck::Broken) {
      EXPECT_EQ(SdlFrames(path), -1) << "the decoder takes what the reader refuses";
    }
  }
  WavInfo info;
  std::string problem;
  // A file that cannot be opened counts as Broken as well; its message must exist, but its wording
  // is left open.
  EXPECT_EQ(ReadWavHeader((dir / "absent.wav").string(), info, problem), WavCheck::Broken);
  EXPECT_FALSE(problem.empty());
}
