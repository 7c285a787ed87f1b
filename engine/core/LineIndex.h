// Line numbers of byte offsets in a text, found in logarithmic time once the text was scanned once,
// so that a reader can name the line of every problem in a large file without counting again.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Engine {

class LineIndex {
 public:
  explicit LineIndex(const std::string& text);
  // The line (from 1) holding byte `offset`; an offset past the end is on the last line.
  int LineOf(std::size_t offset) const;

 private:
  std::vector<std::size_t> starts;
};

}  // namespace Engine
