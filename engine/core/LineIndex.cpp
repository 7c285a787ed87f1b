/*
 * Records where each line starts, then finds an offset's line by binary search.
 */
#include "engine/core/LineIndex.h"

#include <algorithm>

namespace Engine {

LineIndex::LineIndex(const std::string& text) {
  starts.push_back(0);
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') starts.push_back(i + 1);
}

int LineIndex::LineOf(std::size_t offset) const {
  return static_cast<int>(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin());
}

}  // namespace Engine
