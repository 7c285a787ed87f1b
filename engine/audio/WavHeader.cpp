/*
 * Judges a WAV file by walking its RIFF chunks, without decoding samples. The format chunk must
 * come first: it fills the caller's info and yields the frame size, by which the data chunk's
 * length is divided to count frames. The walk ends at the first data chunk, and other chunks are
 * skipped by their stated size. Codings or layouts not followed here give Unknown, so that the
 * caller can ask a decoder, and info may then be partly filled.
 */
#include "engine/audio/WavHeader.h"

#include <fstream>

namespace Engine {

namespace {

constexpr int PCM = 1;
constexpr int FLOAT = 3;
constexpr int EXTENSIBLE = 0xFFFE;

// Builds a little-endian value from its highest byte down, whatever the host's byte order: the
// bytes 44 AC 00 00 (hex) give 44100. At most 4 bytes fit the result.
std::uint32_t Le(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Expects tag to be PCM or FLOAT already; anything but PCM is judged as float.
bool KnownSampleSize(int tag, int bits) {
  if (tag == PCM) return bits == 8 || bits == 16 || bits == 24 || bits == 32;
  return bits == 32 || bits == 64;
}

}  // namespace

WavCheck ReadWavHeader(const std::string& path, WavInfo& info, std::string& problem) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    problem = "the file cannot be read";
    return WavCheck::Broken;
  }
  // The stream was opened at its end, so the position is the file's size.
  const std::uint64_t fileSize = static_cast<std::uint64_t>(in.tellg());
  in.seekg(0);
  unsigned char head[12];
  if (!in.read(reinterpret_cast<char*>(head), sizeof head) || std::string(reinterpret_cast<char*>(head), 4) != "RIFF" ||
      std::string(reinterpret_cast<char*>(head) + 8, 4) != "WAVE") {
    problem = "not a RIFF WAVE file";
    return WavCheck::Broken;
  }
  bool haveFormat = false;
  int frameBytes = 0;
  std::uint64_t at = sizeof head;
  // Offsets are 64-bit, so adding a 32-bit chunk size cannot wrap, and each pass advances by at
  // least the 8 header bytes.
  while (at + 8 <= fileSize) {
    unsigned char chunk[8];
    in.seekg(static_cast<std::streamoff>(at));
    if (!in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) break;
    const std::string id(reinterpret_cast<char*>(chunk), 4);
    const std::uint64_t size = Le(chunk + 4, 4);
    const std::uint64_t body = at + 8;
    if (id == "fmt ") {
      unsigned char fmt[40] = {};
      if (size < 16 || body + 16 > fileSize) {
        problem = "the format chunk is too short";
        return WavCheck::Broken;
      }
      const std::uint64_t wanted = size < sizeof fmt ? size : sizeof fmt;
      in.read(reinterpret_cast<char*>(fmt),
              static_cast<std::streamsize>(body + wanted > fileSize ? fileSize - body : wanted));
      // A failed read would otherwise make the next seek fail too; bytes not read stay zero.
      in.clear();
      info.formatTag = static_cast<int>(Le(fmt, 2));
      info.channels = static_cast<int>(Le(fmt + 2, 2));
      info.frequency = static_cast<int>(Le(fmt + 4, 4));
      info.bitsPerSample = static_cast<int>(Le(fmt + 14, 2));
      if (info.formatTag == EXTENSIBLE) {
        if (size < 40) return WavCheck::Unknown;             // let a decoder judge the odd header
        info.formatTag = static_cast<int>(Le(fmt + 24, 2));  // the sub-format's leading code
      }
      if (info.formatTag != PCM && info.formatTag != FLOAT) return WavCheck::Unknown;
      if (info.channels < 1 || info.channels > 255 || info.frequency < 1) {
        problem = "the format gives no channels or no rate";
        return WavCheck::Broken;
      }
      if (!KnownSampleSize(info.formatTag, info.bitsPerSample)) return WavCheck::Unknown;
      // The decoder steps by the frame the format gives; blocks wider than a frame it judges itself.
      frameBytes = info.channels * info.bitsPerSample / 8;
      // 16-bit stereo has 4-byte frames, so a block size of 6 is left to the decoder.
      if (static_cast<int>(Le(fmt + 12, 2)) > frameBytes) return WavCheck::Unknown;
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) {
        problem = "the data chunk comes before the format chunk";
        return WavCheck::Broken;
      }
      // A file cut short keeps the frames it still holds, as the mixer's loader does.
      const std::uint64_t held = body + size > fileSize ? fileSize - body : size;
      // The format checks make frameBytes at least 1. A trailing partial frame is dropped: 10
      // bytes of 4-byte frames count as 2.
      info.frames = held / static_cast<std::uint64_t>(frameBytes);
      return WavCheck::Playable;
    }
    at = body + size + (size & 1);  // chunks are padded to an even length
  }
  problem = haveFormat ? "there is no data chunk" : "there is no format chunk";
  return WavCheck::Broken;
}

}  // namespace Engine
