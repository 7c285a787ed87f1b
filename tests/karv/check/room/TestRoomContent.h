// The test room as the content check sees it: its object-path tables, the message keys its code
// uses, its faces and its input view, in its full room scene (testroom/data/scenes/Main.xml).
// Registered for the check, as a room's library registers its own.
#pragma once

#include "karv/check/ContentCheck.h"

namespace TestRoom {

Karv::ContentCheckRoom Content();

}  // namespace TestRoom
