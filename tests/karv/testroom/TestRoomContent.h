// The test room as the content check sees it: its object-path tables and message keys (generated
// from its assets), its faces and its input view, in its full room scene (data/scenes/Main.xml) on
// the asset folder in use. Registered for the check, as a room's library registers its own.
#pragma once

#include "karv/check/ContentCheck.h"

namespace TestRoom {

Karv::ContentCheckRoom Content();

}  // namespace TestRoom
