// A value that calls its subscribers, in the order they subscribed, with (new value, old value)
// whenever its owner writes it or asks for a re-notification. The one notification mechanism of the
// framework: every piece of room state the presentation follows is held in one.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace Karv {

template <class T>
class Observable {
 public:
  using Callback = std::function<void(const T& newValue, const T& oldValue)>;
  using SingleCallback = std::function<void(const T& newValue)>;

  Observable() : value() {}
  explicit Observable(T initial) : value(std::move(initial)) {}
  // Subscribers capture references to their targets, so a copy would call them twice over.
  Observable(const Observable&) = delete;
  Observable& operator=(const Observable&) = delete;

  // Stores the value even when it equals the current one: subscribers that want to skip repeats
  // filter them themselves. A subscriber that throws ends the pass; the value is stored by then.
  void SetValue(T newValue, bool notify = true) {
    T oldValue = std::exchange(value, newValue);
    if (notify) Walk(newValue, oldValue);
  }

  const T& GetValue() const { return value; }

  void Subscribe(Callback onChanged, bool callOnChanged = true) {
    subscribers.push_back(std::move(onChanged));
    if (callOnChanged && subscribers.back()) {
      const T current = value;
      subscribers.back()(current, current);
    }
  }

  void Subscribe(SingleCallback onChanged, bool callOnChanged = true) {
    if (!onChanged) {
      subscribers.push_back(nullptr);
      return;
    }
    subscribers.push_back([onChanged](const T& newValue, const T&) { onChanged(newValue); });
    if (callOnChanged) {
      const T current = value;
      onChanged(current);
    }
  }

  // Lambdas convert to both callback kinds; pick by how many arguments they take.
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Callback> && !std::is_same_v<std::decay_t<F>, SingleCallback> &&
             std::is_invocable_v<F&, const T&, const T&>)
  void Subscribe(F&& onChanged, bool callOnChanged = true) {
    Subscribe(Callback(std::forward<F>(onChanged)), callOnChanged);
  }
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Callback> && !std::is_same_v<std::decay_t<F>, SingleCallback> &&
             !std::is_invocable_v<F&, const T&, const T&> && std::is_invocable_v<F&, const T&>)
  void Subscribe(F&& onChanged, bool callOnChanged = true) {
    Subscribe(SingleCallback(std::forward<F>(onChanged)), callOnChanged);
  }

  // Passes the current value as both arguments.
  void Notify() {
    const T current = value;
    Walk(current, current);
  }

  std::size_t SubscriberCount() const { return subscribers.size(); }

 private:
  void Walk(const T& newValue, const T& oldValue) {
    // A deque keeps its elements in place when it grows, so a subscription made from inside a
    // callback cannot move the callback that is running; it is first called on the next pass.
    const std::size_t count = subscribers.size();
    for (std::size_t i = 0; i < count; ++i)
      if (subscribers[i]) subscribers[i](newValue, oldValue);
  }

  T value;
  std::deque<Callback> subscribers;
};

}  // namespace Karv
