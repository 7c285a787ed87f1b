// For tests that start a run past the title screen, on the loading or a room scene: their manager
// set starts advertising there, as the title's would.
#pragma once

#include <string>

namespace KarvTest {

// A device speaking `language` (which the advertising start-up makes the game's), consent given on
// an earlier run, and an ads service that never finishes starting, so that no consent box, banner or
// card gets in the test's way. Call it on a fresh stage; Engine::ResetAll undoes it.
void PassTheTitle(const std::string& language = "ja");

}  // namespace KarvTest
