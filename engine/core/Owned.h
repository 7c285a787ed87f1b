// Taking an element out of a list that owns it: the one way the scene graph gives up ownership of a
// child, a root, a component or a scene.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace Engine {

// Removes `item` from `owners` and hands it over; nullptr when the list does not hold it. The order
// of the others is kept.
template <class T, class U>
std::unique_ptr<T> TakeOwned(std::vector<std::unique_ptr<T>>& owners, const U* item) {
  auto it = std::find_if(owners.begin(), owners.end(), [&](const std::unique_ptr<T>& p) { return p.get() == item; });
  if (it == owners.end()) return nullptr;
  std::unique_ptr<T> out = std::move(*it);
  owners.erase(it);
  return out;
}

// Moves the element at `from` to `to` (both valid indexes), the others keeping their order.
template <class T>
void MoveWithin(std::vector<T>& list, int from, int to) {
  auto first = list.begin();
  if (from < to) std::rotate(first + from, first + from + 1, first + to + 1);
  else if (to < from) std::rotate(first + to, first + from, first + from + 1);
}

}  // namespace Engine
