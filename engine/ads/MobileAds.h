// The advertising service's entry point: initialisation. Loading works before it too (as with the
// phone SDKs), but the game initialises first and loads on its completion.
#pragma once

#include <functional>

#include "engine/ads/AdTypes.h"

namespace Engine {

class MobileAds {
 public:
  // Completes on a later frame (after the stand-in's initialisation delay), on the main thread.
  // Calls made while one is pending complete together; later calls complete on the next frame.
  static void Initialize(std::function<void(const InitializationStatus&)> completion);
  static bool IsInitialized();
};

}  // namespace Engine
