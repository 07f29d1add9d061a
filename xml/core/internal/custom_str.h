#pragma once
// A growing wide-string builder for the reader's and writer's hot loops.

#include <string>
#include <string_view>

class TdomCustomStr {
 public:
  TdomCustomStr() { Reset(); }

  // Empties the buffer and shrinks it back to 64 code units.
  void Reset();
  void AppendChar(char16_t unit) {
    if (FValue.size() == FValue.capacity()) Grow();
    FValue.push_back(unit);
  }
  void AppendString(std::u16string_view s);
  // Above U+FFFF as a surrogate pair, high first. Surrogate code points and
  // values above U+10FFFF raise EConvertError
  // "<n> is not a valid ISO-10646-UCS4 code point.".
  void AppendCodePoint(char32_t codePoint);

  // 1-based. An index outside 1 to Length raises EInvalidOperation.
  char16_t CharAt(int i) const;
  void SetCharAt(int i, char16_t unit);

  int Length() const { return static_cast<int>(FValue.size()); }
  // Both false for an empty s.
  bool StartsWith(std::u16string_view s) const;
  bool EndsWith(std::u16string_view s) const;
  bool Equals(std::u16string_view s) const { return std::u16string_view(FValue) == s; }
  const std::u16string& Value() const { return FValue; }

 private:
  void Grow();
  void CheckIndex(int i) const;

  std::u16string FValue;
};
