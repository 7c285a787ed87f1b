// Plugs the platform services that live outside the scene graph into the frame loop, when this build
// has them: HTTP completions before the updates, tweens and then owned timers after them. The app and the headless test
// fixture both call this, so tests see the same frame as players do.
#pragma once

namespace Engine {

// Adds the hooks; calling it again replaces them rather than adding a second set.
void InstallServiceHooks();

}  // namespace Engine
