// The bucket lock of the wall shelf: four buckets, each turned through six looks, read against the
// four buckets in the bucket close-up and checked on the enter button. It opens only once the
// palette has been found.
#pragma once

#include <vector>

#include "karv/inputs/InputViewContent.h"

namespace Paint {

class BucketInput : public Karv::InputViewContent {
 public:
  static constexpr int BUTTON_COUNT = 4;
  static inline const std::vector<int> KEY{0, 1, 5, 2};
  static constexpr const char* BUTTON_PREFIX = "Buttons/BucketInputButton";

  using InputViewContent::Init;
  void Init(Karv::RoomModel& roomModel) override;
};

}  // namespace Paint
