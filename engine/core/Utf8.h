// What counts as UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF), for the readers
// that repair or escape text from files.
#pragma once

#include <cstddef>
#include <string_view>

namespace Engine {

// The length of the well-formed UTF-8 sequence starting at byte `i` of `text`, or 0 when the bytes
// there are not one.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i);

}  // namespace Engine
