// What a WAV file holds, read from its chunk headers alone: enough to tell whether the mixer could
// play it and how long it lasts, without loading SDL to decode it (runs without a device never play
// the samples).
#pragma once

#include <cstdint>
#include <string>

namespace Engine {

struct WavInfo {
  int formatTag = 0;  // 1 integer PCM, 3 IEEE float (an extensible header's sub-format)
  int channels = 0;
  int frequency = 0;  // frames per second
  int bitsPerSample = 0;
  std::uint64_t frames = 0;  // whole frames in the data chunk (as far as the file holds them)
};

enum class WavCheck {
  Playable,  // a plain PCM or float file whose header is sound; `info` is filled
  Broken,    // not a WAV file, or a damaged one; `problem` says why
  Unknown,   // a WAV file of a coding this reader does not follow (ADPCM, A-law...): ask a decoder
};

WavCheck ReadWavHeader(const std::string& path, WavInfo& info, std::string& problem);

}  // namespace Engine
