// Rooms declare their flags, faces, items, input views and custom states as C++ enumerations; the
// framework works with the enumerators' identifier texts ("DoorOpened"), which are dictionary keys,
// preference keys and scene-object names. A room makes its enumeration usable by the framework by
// providing, next to it (so argument-dependent lookup finds it):
//
//   std::string_view KarvName(Flags flag);   // "DoorOpened" for Flags::DoorOpened
//
// or, for an enumeration numbered from 0 without gaps, declares both at once:
//
//   KARV_NAMED_ENUM(Flags, First, GetItemPalette, BucketInputUnlocked)
#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Karv {

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  { KarvName(e) } -> std::convertible_to<std::string_view>;
};

template <NamedEnum E>
std::string NameOf(E e) {
  return std::string(std::string_view(KarvName(e)));
}

// The identifier texts of the enumerators from `first` to `last` inclusive, in value order; the
// usual way for a room to list every flag of a contiguous enumeration.
template <NamedEnum E>
std::vector<std::string> NamesOf(E first, E last) {
  using U = std::underlying_type_t<E>;
  std::vector<std::string> names;
  for (U v = static_cast<U>(first); v <= static_cast<U>(last); ++v) names.push_back(NameOf(static_cast<E>(v)));
  return names;
}

namespace detail {
// "A, B,\n C" -> {"A", "B", "C"}: the enumerator list of KARV_NAMED_ENUM as written.
std::vector<std::string> SplitEnumeratorList(std::string_view list);
}  // namespace detail

}  // namespace Karv

// Declares `enum class Name { ... }` and its KarvName in the current namespace. The enumerators take
// their default values 0, 1, 2, ...; a value outside them is named "".
#define KARV_NAMED_ENUM(Name, ...)                                                               \
  enum class Name { __VA_ARGS__ };                                                               \
  inline std::string_view KarvName(Name value) {                                                 \
    static const std::vector<std::string> names = ::Karv::detail::SplitEnumeratorList(#__VA_ARGS__); \
    const auto index = static_cast<std::size_t>(value);                                          \
    return index < names.size() ? std::string_view(names[index]) : std::string_view();           \
  }
