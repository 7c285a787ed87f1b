// A list of subscribers called in the order they connected. A subscription ends with whatever owns
// it: the signal itself (Connect without owner), an object or component (its Token() expires when it
// is destroyed), any weak token, or a Connection handle that disconnects when it goes.
//
// Connecting or disconnecting while the signal is raised is safe: a subscriber connected during a
// pass is first called on the next pass, one disconnected during a pass (or whose owner is destroyed
// by an earlier subscriber) is not called any more. The signal may even be destroyed by one of its
// subscribers; the pass then stops.
//
// Emit lets a subscriber's exception end the pass and reach the caller; EmitGuarded logs it and
// calls the rest (frame hooks, input and scene listeners, where one broken listener must not stop
// the game).
#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Guard.h"

namespace Engine {

// Anything with a weak lifetime token: SceneObject, Component.
template <class T>
concept HasLifetimeToken = requires(const T& owner) {
  { owner.Token() } -> std::convertible_to<std::weak_ptr<void>>;
};

namespace SignalDetail {
struct SlotBase {
  bool connected = true;
};
}  // namespace SignalDetail

// Ends one subscription when it is destroyed or Disconnect is called. Outliving the signal is fine.
class Connection {
 public:
  Connection() = default;
  explicit Connection(std::weak_ptr<SignalDetail::SlotBase> slot) : slot(std::move(slot)) {}
  ~Connection() { Disconnect(); }
  Connection(Connection&& other) noexcept : slot(std::exchange(other.slot, {})) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      slot = std::exchange(other.slot, {});
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Disconnect() {
    if (auto s = slot.lock()) s->connected = false;
    slot.reset();
  }
  bool Connected() const {
    auto s = slot.lock();
    return s && s->connected;
  }

 private:
  std::weak_ptr<SignalDetail::SlotBase> slot;
};

template <class... Args>
class Signal {
 public:
  using Callback = std::function<void(Args...)>;

  Signal() = default;
  // Subscribers capture references to their targets, so a copy would call them twice over.
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  ~Signal() {
    for (auto& s : slots) s->connected = false;
    if (alive) *alive = false;
  }

  // Lives as long as the signal. An empty callback takes a place in the order and is skipped.
  void Connect(Callback callback) { Add(std::move(callback), {}, false); }
  // Ends when `owner` expires.
  void Connect(std::weak_ptr<void> owner, Callback callback) { Add(std::move(callback), std::move(owner), true); }
  template <HasLifetimeToken Owner>
  void Connect(const Owner* owner, Callback callback) {
    Add(std::move(callback), owner ? owner->Token() : std::weak_ptr<void>(), true);
  }
  // Ends with the returned handle.
  [[nodiscard]] Connection ConnectScoped(Callback callback) { return Connection(Add(std::move(callback), {}, false)); }

  // Calls the subscribers present now; an exception ends the pass and reaches the caller.
  void Emit(Args... args) {
    Walk([&](Slot& s) { s.call(args...); });
  }
  // The same, but an exception is logged (naming `where`) and the rest are still called.
  void EmitGuarded(const char* where, Args... args) {
    Walk([&](Slot& s) { Guarded(where, [&] { s.call(args...); }); });
  }

  // Subscriptions still in force (empty callbacks included).
  std::size_t Count() const {
    std::size_t n = 0;
    for (const auto& s : slots)
      if (Live(*s)) ++n;
    return n;
  }
  bool Empty() const { return Count() == 0; }
  void Clear() {
    for (auto& s : slots) s->connected = false;
    Compact();
  }

 private:
  struct Slot : SignalDetail::SlotBase {
    Callback call;
    std::weak_ptr<void> owner;
    bool owned = false;
  };

  static bool Live(const Slot& s) { return s.connected && !(s.owned && s.owner.expired()); }

  std::shared_ptr<Slot> Add(Callback callback, std::weak_ptr<void> owner, bool owned) {
    Compact();
    auto slot = std::make_shared<Slot>();
    slot->call = std::move(callback);
    slot->owner = std::move(owner);
    slot->owned = owned;
    // An owner that is already gone (or none given where one was asked for) subscribes nothing.
    if (owned && slot->owner.expired()) slot->connected = false;
    else slots.push_back(slot);
    return slot;
  }

  template <class F>
  void Walk(F&& call) {
    if (!alive) alive = std::make_shared<bool>(true);
    const std::shared_ptr<bool> stillHere = alive;
    const std::size_t count = slots.size();
    ++depth;
    struct Leave {
      Signal* self;
      std::shared_ptr<bool> stillHere;
      ~Leave() {
        if (*stillHere && --self->depth == 0) self->Compact();
      }
    } leave{this, stillHere};
    for (std::size_t i = 0; i < count && *stillHere; ++i) {
      // Held, so that a subscriber that disconnects itself is not destroyed while it runs.
      std::shared_ptr<Slot> slot = slots[i];
      if (Live(*slot) && slot->call) call(*slot);
    }
  }

  // Drops ended subscriptions, never during a pass (the pass walks by index).
  void Compact() {
    if (depth > 0) return;
    std::erase_if(slots, [](const std::shared_ptr<Slot>& s) { return !Live(*s); });
  }

  std::vector<std::shared_ptr<Slot>> slots;
  std::shared_ptr<bool> alive;
  int depth = 0;
};

}  // namespace Engine
