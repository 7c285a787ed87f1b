// A value that calls its subscribers, in the order they subscribed, with (new value, old value)
// whenever its owner writes it or asks for a re-notification. The one notification mechanism of the
// framework: every piece of room state the presentation follows is held in one. A view subscribes
// with itself as owner, so that its subscription ends when it is destroyed.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Signal.h"

namespace Karv {

template <class T>
class Observable {
 public:
  using Callback = std::function<void(const T& newValue, const T& oldValue)>;
  using SingleCallback = std::function<void(const T& newValue)>;

  Observable() : value() {}
  explicit Observable(T initial) : value(std::move(initial)) {}
  Observable(const Observable&) = delete;
  Observable& operator=(const Observable&) = delete;

  // Stores the value even when it equals the current one: subscribers that want to skip repeats
  // filter them themselves. A subscriber that throws ends the pass; the value is stored by then.
  void SetValue(T newValue, bool notify = true) {
    T oldValue = std::exchange(value, newValue);
    if (notify) changed.Emit(newValue, oldValue);
  }

  const T& GetValue() const { return value; }

  void Subscribe(Callback onChanged, bool callOnChanged = true) { Add({}, false, std::move(onChanged), callOnChanged); }
  void Subscribe(SingleCallback onChanged, bool callOnChanged = true) {
    Add({}, false, Widen(std::move(onChanged)), callOnChanged);
  }
  // Ends when `owner` (a component or scene object) is destroyed.
  template <Engine::HasLifetimeToken Owner>
  void Subscribe(const Owner* owner, Callback onChanged, bool callOnChanged = true) {
    Add(owner ? owner->Token() : std::weak_ptr<void>(), true, std::move(onChanged), callOnChanged);
  }
  template <Engine::HasLifetimeToken Owner>
  void Subscribe(const Owner* owner, SingleCallback onChanged, bool callOnChanged = true) {
    Add(owner ? owner->Token() : std::weak_ptr<void>(), true, Widen(std::move(onChanged)), callOnChanged);
  }

  // Lambdas convert to both callback kinds; pick by how many arguments they take.
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, Callback> && !std::is_same_v<std::decay_t<F>, SingleCallback> &&
           std::is_invocable_v<F&, const T&, const T&>) void Subscribe(F&& onChanged, bool callOnChanged = true) {
    Subscribe(Callback(std::forward<F>(onChanged)), callOnChanged);
  }
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, Callback> && !std::is_same_v<std::decay_t<F>, SingleCallback> &&
           !std::is_invocable_v<F&, const T&, const T&> &&
           std::is_invocable_v<F&, const T&>) void Subscribe(F&& onChanged, bool callOnChanged = true) {
    Subscribe(SingleCallback(std::forward<F>(onChanged)), callOnChanged);
  }
  template <Engine::HasLifetimeToken Owner, class F>
  requires(!std::is_same_v<std::decay_t<F>, Callback> && !std::is_same_v<std::decay_t<F>, SingleCallback> &&
           std::is_invocable_v<F&, const T&, const T&>) void Subscribe(const Owner* owner, F&& onChanged,
                                                                       bool callOnChanged = true) {
    Subscribe(owner, Callback(std::forward<F>(onChanged)), callOnChanged);
  }
  template <Engine::HasLifetimeToken Owner, class F>
  requires(!std::is_same_v<std::decay_t<F>, Callback> && !std::is_same_v<std::decay_t<F>, SingleCallback> &&
           !std::is_invocable_v<F&, const T&, const T&> &&
           std::is_invocable_v<F&, const T&>) void Subscribe(const Owner* owner, F&& onChanged,
                                                             bool callOnChanged = true) {
    Subscribe(owner, SingleCallback(std::forward<F>(onChanged)), callOnChanged);
  }

  // Passes the current value as both arguments.
  void Notify() {
    const T current = value;
    changed.Emit(current, current);
  }

  // Subscriptions in force (an owned one ends with its owner).
  std::size_t SubscriberCount() const { return changed.Count(); }

 private:
  static Callback Widen(SingleCallback single) {
    if (!single) return nullptr;
    return [single = std::move(single)](const T& newValue, const T&) { single(newValue); };
  }

  void Add(std::weak_ptr<void> owner, bool owned, Callback onChanged, bool callOnChanged) {
    if (owned && owner.expired()) return;
    const bool callable = static_cast<bool>(onChanged);
    Callback first = callOnChanged && callable ? onChanged : nullptr;
    if (owned) changed.Connect(std::move(owner), std::move(onChanged));
    else changed.Connect(std::move(onChanged));
    if (first) {
      const T current = value;
      first(current, current);
    }
  }

  T value;
  Engine::Signal<const T&, const T&> changed;
};

}  // namespace Karv
