// The ads service answers on later frames, by which time the manager that asked may be gone with its
// object: its callbacks are wrapped so that they do nothing once their owner is destroyed.
#pragma once

#include <memory>
#include <utility>

#include "engine/core/Component.h"

namespace Karv {

template <class F>
auto WhileAlive(const Engine::Component& owner, F callback) {
  return [alive = owner.Token(), callback = std::move(callback)](auto&&... args) {
    if (!alive.expired()) callback(std::forward<decltype(args)>(args)...);
  };
}

}  // namespace Karv
