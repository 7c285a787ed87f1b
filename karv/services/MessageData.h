// The two texts of one message key.
#pragma once

#include <string>

namespace Karv {

struct MessageData {
  std::string ja;
  std::string en;
};

}  // namespace Karv
