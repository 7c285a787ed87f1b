// The two coloured-water locks: four number wheels under four marks (circle, triangle, square,
// star), each wheel running 0 to 9 and round. The first shuts the desk's left drawer and is read from
// the note under the red water, the second shuts the small box inside the brush box and is read from
// the note under the blue water; each opens only once the water has turned that colour.
#pragma once

#include <vector>

#include "karv/inputs/InputViewContent.h"
#include "rooms/paint/content/Enums.h"

namespace Paint {

class ColorWaterInput : public Karv::InputViewContent {
 public:
  static constexpr int WHEEL_STATES = 10;

  using InputViewContent::Init;
  void Init(Karv::RoomModel& roomModel) override;

 protected:
  ColorWaterInput(const std::vector<int>& key, Flags unlockFlag, Flags condition)
      : key(key), unlockFlag(unlockFlag), condition(condition) {}

 private:
  const std::vector<int>& key;
  Flags unlockFlag;
  Flags condition;
};

class ColorWaterInput1 : public ColorWaterInput {
 public:
  static inline const std::vector<int> KEY{6, 3, 4, 2};
  ColorWaterInput1() : ColorWaterInput(KEY, Flags::ColorWaterInput1Unlocked, Flags::GetItemPaletteWashed) {}
};

class ColorWaterInput2 : public ColorWaterInput {
 public:
  static inline const std::vector<int> KEY{9, 0, 2, 7};
  ColorWaterInput2() : ColorWaterInput(KEY, Flags::ColorWaterInput2Unlocked, Flags::GetItemDrawerKey) {}
};

}  // namespace Paint
