// UTF-8 repair for the store: keys and texts are kept as sound UTF-8, so that the file always is.
#pragma once

#include <string>

namespace Engine::Store {

// Replaces every byte sequence that is not UTF-8 with U+FFFD; answers whether anything changed.
bool SanitiseUtf8(std::string& text);
bool IsUtf8(const std::string& text);

}  // namespace Engine::Store
