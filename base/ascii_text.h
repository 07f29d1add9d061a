#pragma once
// Comparing texts blind to the case of ASCII letters only: names of
// encodings, features and INI sections, which are ASCII by definition.
// Every other unit compares as it is, so no locale takes part.

#include <cstddef>
#include <string_view>
#include <type_traits>

template <class C>
constexpr C AsciiLower(C c) {
  return c >= C('A') && c <= C('Z') ? static_cast<C>(c - C('A') + C('a')) : c;
}

// Equal texts, ignoring the case of ASCII letters. An 8-bit and a UTF-16
// text may be compared with each other: their ASCII units meet, any other
// unit of one never equals a unit of the other.
template <class A, class B>
constexpr bool EqualsIgnoringAsciiCase(std::basic_string_view<A> a, std::basic_string_view<B> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<char32_t>(static_cast<std::make_unsigned_t<A>>(AsciiLower(a[i])));
    const auto y = static_cast<char32_t>(static_cast<std::make_unsigned_t<B>>(AsciiLower(b[i])));
    if (x != y) return false;
    if constexpr (sizeof(A) != sizeof(B)) {
      if (x > 0x7F) return false;
    }
  }
  return true;
}

inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return EqualsIgnoringAsciiCase<char, char>(a, b);
}
inline bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  return EqualsIgnoringAsciiCase<char16_t, char16_t>(a, b);
}
inline bool EqualsIgnoringAsciiCase(std::u16string_view a, std::string_view b) {
  return EqualsIgnoringAsciiCase<char16_t, char>(a, b);
}
