// The end screen's promotional entries for the maker's other games: which of the first four are
// shown depends on the store the build is for (this build is for Android's).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace Karv {

class OtherApps : public Engine::Component {
 public:
  static constexpr std::size_t SHOWN_ENTRIES = 4;

  // Paths of the entries below this object, and per entry whether each store's build shows it.
  std::vector<std::string> apps;
  std::vector<bool> androidVisible, iosVisible;

  void DescribeFields(Engine::Fields& fields) override;
  // Shows or hides the first four entries as the Android list says (an entry it leaves out is hidden).
  void Start() override;
};

}  // namespace Karv
