// The hint entry chosen for the player's progress, in the current language. An empty record (no
// name) means that no entry applies.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace Karv {

struct HintData {
  std::int32_t index = 0;
  // The entry's `title` and `content`, in the language set when it was chosen.
  std::string location;
  std::string content;
  // The flag the entry belongs to; empty for the empty record.
  std::string name;
  bool showImage = false;

  HintData() = default;
  HintData(std::int32_t index, std::string name, std::string location, std::string content, bool showImage = false)
      : index(index),
        location(std::move(location)),
        content(std::move(content)),
        name(std::move(name)),
        showImage(showImage) {}

  bool Empty() const { return name.empty(); }
};

}  // namespace Karv
