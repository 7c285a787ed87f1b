// Rooms declare their flags, faces, items, input views and custom states as C++ enumerations; the
// framework works with the enumerators' identifier texts ("DoorOpened"), which are dictionary keys,
// preference keys and scene-object names. A room makes its enumeration usable by the framework by
// providing, next to it (so argument-dependent lookup finds it):
//
//   std::string_view KarvName(Flags flag);   // "DoorOpened" for Flags::DoorOpened
//
// or, for an enumeration numbered from 0 without gaps, declares both at once, with the list of every
// value that NamesOf<Flags>() and ValuesOf<Flags>() hand out:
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

// An enumeration that lists its own values (KARV_NAMED_ENUM does): KarvNames(E{}) is the identifier
// text of every enumerator, in value order from 0.
template <class E>
concept ListedEnum = NamedEnum<E> && requires(E e) {
  { KarvNames(e) } -> std::convertible_to<const std::vector<std::string>&>;
};

// The identifier texts of every value of the enumeration, from its one declaration: a value added
// anywhere in the list is in it.
template <ListedEnum E>
const std::vector<std::string>& NamesOf() {
  return KarvNames(E{});
}

// Every value of the enumeration, in value order.
template <ListedEnum E>
std::vector<E> ValuesOf() {
  std::vector<E> values;
  for (std::size_t i = 0; i < NamesOf<E>().size(); ++i) values.push_back(static_cast<E>(i));
  return values;
}

namespace detail {
// "A, B,\n C" -> {"A", "B", "C"}: the enumerator list of KARV_NAMED_ENUM as written.
std::vector<std::string> SplitEnumeratorList(std::string_view list);
}  // namespace detail

}  // namespace Karv

// Declares `enum class Name { ... }` and its KarvName in the current namespace. The enumerators take
// their default values 0, 1, 2, ...; a value outside them is named "".
#define KARV_NAMED_ENUM(Name, ...)                                                                   \
  enum class Name { __VA_ARGS__ };                                                                   \
  inline const std::vector<std::string>& KarvNames(Name) {                                           \
    static const std::vector<std::string> names = ::Karv::detail::SplitEnumeratorList(#__VA_ARGS__); \
    return names;                                                                                    \
  }                                                                                                  \
  inline std::string_view KarvName(Name value) {                                                     \
    const std::vector<std::string>& names = KarvNames(value);                                        \
    const auto index = static_cast<std::size_t>(value);                                              \
    return index < names.size() ? std::string_view(names[index]) : std::string_view();               \
  }
