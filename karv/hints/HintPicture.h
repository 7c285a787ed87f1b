// Marks a picture placed inside the hint window as the illustration of one entry: the object's name
// is the flag of the entry it illustrates.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Karv {

class HintPicture : public Engine::Component {
 public:
  const std::string& hintFlag() const;
};

}  // namespace Karv
