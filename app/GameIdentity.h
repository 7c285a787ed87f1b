// What the platform knows of this game only because the game tells it: the identifier the stores know
// it by, the domain of its advertising errors and what its house cards say.
#pragma once

// Hands them to the device and the ads stand-in; called once at start, before anything asks.
void HandGameIdentityToPlatform();
