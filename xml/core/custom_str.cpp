#include "xml/core/internal/custom_str.h"

#include "base/exception.h"
#include "unicode/utf16.h"

void TdomCustomStr::Reset() {
  std::u16string().swap(FValue);
  FValue.reserve(64);
}

void TdomCustomStr::Grow() { FValue.reserve(FValue.capacity() + FValue.capacity() / 4 + 1); }

void TdomCustomStr::AppendString(std::u16string_view s) {
  while (FValue.capacity() - FValue.size() < s.size()) Grow();
  FValue.append(s);
}

void TdomCustomStr::AppendCodePoint(char32_t codePoint) {
  if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) {
    throw EConvertError(std::to_string(static_cast<std::uint32_t>(codePoint)) +
                        " is not a valid ISO-10646-UCS4 code point.");
  }
  if (codePoint > 0xFFFF) {
    AppendChar(HighSurrogateOf(codePoint));
    AppendChar(LowSurrogateOf(codePoint));
  } else {
    AppendChar(static_cast<char16_t>(codePoint));
  }
}

void TdomCustomStr::CheckIndex(int i) const {
  if (i < 1 || i > Length()) {
    throw EInvalidOperation("String index out of bounds (" + std::to_string(i) + ")");
  }
}

char16_t TdomCustomStr::CharAt(int i) const {
  CheckIndex(i);
  return FValue[static_cast<std::size_t>(i - 1)];
}

void TdomCustomStr::SetCharAt(int i, char16_t unit) {
  CheckIndex(i);
  FValue[static_cast<std::size_t>(i - 1)] = unit;
}

bool TdomCustomStr::StartsWith(std::u16string_view s) const {
  return !s.empty() && std::u16string_view(FValue).substr(0, s.size()) == s;
}

bool TdomCustomStr::EndsWith(std::u16string_view s) const {
  return !s.empty() && s.size() <= FValue.size() &&
         std::u16string_view(FValue).substr(FValue.size() - s.size()) == s;
}
