// Runs game code so that a failure in one callback is logged and the frame goes on: a throwing
// subscriber or listener must not take the whole game down.
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {

template <class F>
bool Guarded(const char* where, F&& call) {
  try {
    std::forward<F>(call)();
    return true;
  } catch (const std::exception& e) {
    Log::Error(std::string("uncaught error in ") + where + ": " + e.what());
  } catch (...) {
    Log::Error(std::string("uncaught error in ") + where);
  }
  return false;
}

}  // namespace Engine
