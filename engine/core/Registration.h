// Where a name was registered (a component class, a scene action, a drawing material), so that a
// second registration of the same name can be refused with a message that points to both. Names are
// what scene files and pictures look things up by: two entries of one name would leave one of them
// silently unreachable, and which one would depend on the order the linker put them in.
#pragma once

#include <source_location>
#include <string>
#include <string_view>

#include "engine/core/TypeName.h"

namespace Engine {

struct RegistrationSite {
  std::string what;  // the C++ type or operation registered ("Game::Door"); may be ""
  std::string file;  // relative to the source tree when it lies in it
  unsigned line = 0;

  static RegistrationSite At(std::string what, std::source_location where);
  // "Game::Door (game/Door.cpp:11)".
  std::string Describe() const;
  // The same registration made again (a test fixture registering its class in every SetUp).
  bool operator==(const RegistrationSite&) const = default;
};

namespace Registration {

// The process exit status when a registering macro's static initialiser meets a name taken already.
constexpr int DUPLICATE_AT_START_STATUS = 70;

// Refuses a second `kind` ("component", "action", "material") registered as `name`: logs the error
// naming both sites, the first being kept. `atStart` (a registering macro's static initialiser) makes
// it a programming error found before the game can run, so it ends the process at once with
// DUPLICATE_AT_START_STATUS, the message on standard error, rather than leave a scene to fail later.
void RefuseDuplicate(std::string_view kind, const std::string& name, const RegistrationSite& kept,
                     const RegistrationSite& refused, bool atStart);

}  // namespace Registration

}  // namespace Engine
