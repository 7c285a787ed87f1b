// One item combination rule of a room: two ingredients give a result and set a flag.
#pragma once

#include <functional>
#include <string>

#include "karv/base/KarvName.h"

namespace Karv {

class RoomModel;

class ItemCombinationData {
 public:
  using OnCombine = std::function<void(RoomModel&)>;

  ItemCombinationData(std::string itemName, std::string itemNameOther, std::string itemNameResult, std::string flagName,
                      std::string sound, bool commutative = true, OnCombine onCombine = nullptr);
  template <NamedEnum I, NamedEnum F>
  ItemCombinationData(I itemName, I itemNameOther, I itemNameResult, F flagName, std::string sound,
                      bool commutative = true, OnCombine onCombine = nullptr)
      : ItemCombinationData(NameOf(itemName), NameOf(itemNameOther), NameOf(itemNameResult), NameOf(flagName),
                            std::move(sound), commutative, std::move(onCombine)) {}

  const std::string itemName;
  const std::string itemNameOther;
  const std::string itemNameResult;
  const std::string flagName;
  const std::string sound;
  // The rule is also offered on the second ingredient's close-up.
  const bool commutative;
  // Extra effect run after the combination; may be empty.
  const OnCombine onCombine;
};

}  // namespace Karv
