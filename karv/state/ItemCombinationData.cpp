/*
 * Moves the arguments of one combination rule into const members, so a rule cannot change once
 * built; names are taken as given, without a check against the room's tables.
 */
#include "karv/state/ItemCombinationData.h"

namespace Karv {

ItemCombinationData::ItemCombinationData(std::string item, std::string other, std::string result, std::string flag,
                                         std::string soundName, bool isCommutative, OnCombine combine)
    : itemName(std::move(item)),
      itemNameOther(std::move(other)),
      itemNameResult(std::move(result)),
      flagName(std::move(flag)),
      sound(std::move(soundName)),
      commutative(isCommutative),
      onCombine(std::move(combine)) {}

}  // namespace Karv
