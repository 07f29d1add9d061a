#include "xml/core/xml_char_refs.h"

#include "base/exception.h"
#include "unicode/codecs.h"
#include "unicode/utf16.h"
#include "xml/core/internal/xml_chars.h"
#include "xml/core/xml_names.h"

namespace {

constexpr char32_t kBeyondUnicode = 0x110000;

// For error messages only: unpaired surrogates become U+FFFD.
std::string MessageText(std::u16string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    if (IsHighSurrogate(s[i]) && i + 1 < s.size() && IsLowSurrogate(s[i + 1])) {
      cp = SurrogatesToCodePoint(s[i], s[i + 1]);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

int DigitValue(char16_t c, bool hex) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (!hex) return -1;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The value of the digits, saturating at kBeyondUnicode; -1 when a character
// is no digit of the base or there is none.
std::int64_t DigitsValue(std::u16string_view digits, bool hex) {
  if (digits.empty()) return -1;
  std::int64_t value = 0;
  for (char16_t c : digits) {
    int d = DigitValue(c, hex);
    if (d < 0) return -1;
    value = value * (hex ? 16 : 10) + d;
    if (value > kBeyondUnicode) value = kBeyondUnicode;
  }
  return value;
}

void AppendCodePoint(std::u16string& out, char32_t cp) {
  if (cp > 0xFFFF) {
    out += HighSurrogateOf(cp);
    out += LowSurrogateOf(cp);
  } else {
    out += static_cast<char16_t>(cp);
  }
}

void CheckSurrogates(std::u16string_view text, std::size_t i) {
  char16_t c = text[i];
  if (IsLowSurrogate(c)) {
    throw EConvertError("WideString must not start with a UTF-16 low surrogate.");
  }
  if (i + 1 == text.size()) {
    throw EConvertError("WideString must not end with a UTF-16 high surrogate.");
  }
  if (!IsLowSurrogate(text[i + 1])) {
    throw EConvertError(
        "WideString contains an UTF-16 high surrogate without its corresponding low surrogate.");
  }
}

void EncodeAscii(std::string& out, std::u16string_view text, TSingleByteEncoder encoder) {
  for (char16_t c : text) out += static_cast<char>(encoder(c));
}

}  // namespace

char32_t CharRefToCodePoint(std::u16string_view reference) {
  if (MatchesCharRef(reference)) {
    bool hex = reference[2] == u'x';
    std::int64_t value =
        DigitsValue(reference.substr(hex ? 3 : 2, reference.size() - (hex ? 4 : 3)), hex);
    if (value >= 0 && CharIsXmlChar(static_cast<char32_t>(value))) {
      return static_cast<char32_t>(value);
    }
  }
  throw EConvertError(MessageText(reference) + " is not a valid XmlCharRef value.");
}

std::u16string CharRefToString(std::u16string_view reference) {
  std::u16string out;
  AppendCodePoint(out, CharRefToCodePoint(reference));
  return out;
}

std::u16string CodePointToCharRef(char32_t codePoint) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string digits;
  do {
    digits.insert(digits.begin(), kHex[codePoint & 0xF]);
    codePoint >>= 4;
  } while (codePoint != 0);
  return u"&#x" + digits + u";";
}

std::string EncodeWithCharRefs(std::u16string_view text, TdomEncodingType encoding) {
  TSingleByteEncoder encoder = EncoderOf(encoding);
  if (encoder == nullptr) throw EConvertError("Encoding not supported.");
  std::string out;
  out.reserve(text.size());
  std::size_t i = (!text.empty() && text[0] == 0xFEFF) ? 1 : 0;
  for (; i < text.size(); ++i) {
    char16_t c = text[i];
    if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      CheckSurrogates(text, i);
      EncodeAscii(out, CodePointToCharRef(SurrogatesToCodePoint(c, text[i + 1])), encoder);
      ++i;
    } else if (c == u'&') {
      EncodeAscii(out, u"&#x26;", encoder);
    } else {
      std::uint8_t byte;
      try {
        byte = encoder(c);
      } catch (const EConvertError&) {
        EncodeAscii(out, CodePointToCharRef(c), encoder);
        continue;
      }
      out += static_cast<char>(byte);
    }
  }
  return out;
}

std::u16string DecodeWithCharRefs(std::string_view bytes, TdomEncodingType encoding) {
  TSingleByteDecoder decoder = DecoderOf(encoding);
  if (decoder == nullptr) throw EConvertError("Encoding not supported.");
  std::u16string decoded = DecodeSingleByte(bytes, decoder);
  std::u16string out;
  out.reserve(decoded.size());
  std::size_t i = 0;
  while (i < decoded.size()) {
    if (decoded[i] == u'&' && i + 1 < decoded.size() && decoded[i + 1] == u'#') {
      bool hex = i + 2 < decoded.size() && decoded[i + 2] == u'x';
      std::size_t first = i + (hex ? 3 : 2);
      // Only the digits are scanned, so a run of "&#" without ";" stays linear.
      std::size_t end = first;
      while (end < decoded.size() && DigitValue(decoded[end], hex) >= 0) ++end;
      if (end < decoded.size() && decoded[end] == u';') {
        std::int64_t value =
            DigitsValue(std::u16string_view(decoded).substr(first, end - first), hex);
        if (value >= 0 && value < kBeyondUnicode) {
          AppendCodePoint(out, static_cast<char32_t>(value));
          i = end + 1;
          continue;
        }
      }
    }
    out += decoded[i++];
  }
  return out;
}

std::u16string ExpandCharRefsStrict(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  if (!text.empty() && text[0] == 0xFEFF) out += text[i++];
  while (i < text.size()) {
    char16_t c = text[i];
    if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      CheckSurrogates(text, i);
      out += c;
      out += text[i + 1];
      i += 2;
    } else if (!UnitIsXmlChar(c)) {
      throw EConvertError("WideString contains an invalid character.");
    } else if (c == u'&') {
      std::size_t end = text.find(u';', i);
      if (end == std::u16string_view::npos) {
        throw EConvertError("WideString contains an '&' without a ';'.");
      }
      std::u16string_view reference = text.substr(i, end - i + 1);
      if (MatchesEntityRef(reference)) {
        out += reference;
      } else if (MatchesCharRef(reference)) {
        out += CharRefToString(reference);
      } else {
        throw EConvertError("WideString contains an invalid reference " + MessageText(reference) +
                            ".");
      }
      i = end + 1;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

bool AttributeValueNeedsEscape(std::u16string_view value) {
  for (char16_t c : value) {
    if (c < 0x28 ? (c == u'&' || c == u'"' || c == u'\'' || c == u'\t' || c == u'\n' || c == u'\r')
                 : c == u'<')
      return true;
  }
  return false;
}

std::u16string AttributeValueToLiteral(std::u16string_view value) {
  if (!AttributeValueNeedsEscape(value)) return std::u16string(value);
  std::u16string out;
  out.reserve(value.size() + 8);
  for (char16_t c : value) {
    switch (c) {
      case u'&':
        out += u"&amp;";
        break;
      case u'<':
        out += u"&lt;";
        break;
      case u'"':
        out += u"&#34;";
        break;
      case u'\'':
        out += u"&#39;";
        break;
      case u'\t':
        out += u"&#9;";
        break;
      case u'\n':
        out += u"&#10;";
        break;
      case u'\r':
        out += u"&#13;";
        break;
      default:
        out += c;
    }
  }
  return out;
}
