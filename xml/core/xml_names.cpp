#include "xml/core/xml_names.h"

#include "unicode/utf16.h"
#include "xml/core/dom_exception.h"

namespace {

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsHexDigit(char16_t c) {
  return IsAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// NameChars only, from index from on.
bool AllNameChars(std::u16string_view s, std::size_t from) {
  for (std::size_t i = from; i < s.size(); ++i) {
    if (!CharIsNameChar(s[i])) return false;
  }
  return true;
}

// Index past a valid Char at s[i] (a surrogate pair counts as one), or 0.
std::size_t NextChar(std::u16string_view s, std::size_t i) {
  char16_t c = s[i];
  if (IsHighSurrogate(c)) {
    return (i + 1 < s.size() && IsLowSurrogate(s[i + 1])) ? i + 2 : 0;
  }
  if (IsLowSurrogate(c) || !UnitIsXmlChar(c)) return 0;
  return i + 1;
}

// Every "&" in s starts an entity or character reference ending at the next ";".
bool ReferencesWellFormed(std::u16string_view s) {
  std::size_t pos = s.find(u'&');
  while (pos != std::u16string_view::npos) {
    std::size_t end = s.find(u';', pos);
    if (end == std::u16string_view::npos) return false;
    if (!MatchesReference(s.substr(pos, end - pos + 1))) return false;
    pos = s.find(u'&', end);
  }
  return true;
}

bool EqualsAsciiIgnoreCase(std::u16string_view s, std::u16string_view lower) {
  if (s.size() != lower.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char16_t c = s[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != lower[i]) return false;
  }
  return true;
}

bool IsQuote(char16_t c) { return c == u'"' || c == u'\''; }

std::u16string_view TrimLeftView(std::u16string_view s) {
  std::size_t i = 0;
  while (i < s.size() && CharIsSpace(s[i])) ++i;
  return s.substr(i);
}

std::u16string_view TrimRightView(std::u16string_view s) {
  std::size_t n = s.size();
  while (n > 0 && CharIsSpace(s[n - 1])) --n;
  return s.substr(0, n);
}

// The keyword at the start of text followed by at least one S; rest after the S run.
bool TakeKeyword(std::u16string_view text, std::u16string_view keyword, std::u16string_view& rest) {
  if (text.substr(0, keyword.size()) != keyword) return false;
  if (text.size() == keyword.size() || !CharIsSpace(text[keyword.size()])) return false;
  rest = TrimLeftView(text.substr(keyword.size()));
  return true;
}

bool StripEnclosing(std::u16string_view text, char16_t open, char16_t close,
                    std::u16string& inner) {
  inner.clear();
  if (text.size() < 2 || text.front() != open || text.back() != close) return false;
  inner.assign(text.substr(1, text.size() - 2));
  return true;
}

}  // namespace

bool MatchesName(std::u16string_view s) {
  return !s.empty() && CharIsNameStart(s[0]) && AllNameChars(s, 1);
}

bool MatchesNames(std::u16string_view s) {
  if (s.empty()) return false;
  std::size_t start = 0;
  while (true) {
    std::size_t space = s.find(u' ', start);
    std::u16string_view part =
        s.substr(start, space == std::u16string_view::npos ? s.npos : space - start);
    if (!MatchesName(part)) return false;
    if (space == std::u16string_view::npos) return true;
    start = space + 1;
  }
}

bool MatchesNmtoken(std::u16string_view s) { return !s.empty() && AllNameChars(s, 0); }

bool MatchesNmtokens(std::u16string_view s) {
  if (s.empty() || !CharIsNameChar(s.front()) || !CharIsNameChar(s.back())) return false;
  for (char16_t c : s) {
    if (!CharIsNameChar(c) && !CharIsSpace(c)) return false;
  }
  return true;
}

bool MatchesNCName(std::u16string_view s) {
  if (s.empty() || !CharIsNCNameStart(s[0])) return false;
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (!CharIsNCNameChar(s[i])) return false;
  }
  return true;
}

// One pass: NCName characters around at most one colon, with an NCName
// start at the beginning and right after the colon.
bool MatchesQName(std::u16string_view s) {
  const std::size_t n = s.size();
  if (n == 0 || !CharIsNCNameStart(s[0])) return false;
  bool colon = false;
  for (std::size_t i = 1; i < n; ++i) {
    const char16_t c = s[i];
    if (c == u':') {
      if (colon || i + 1 == n || !CharIsNCNameStart(s[i + 1])) return false;
      colon = true;
      ++i;
    } else if (!CharIsNCNameChar(c)) {
      return false;
    }
  }
  return true;
}

bool MatchesPITarget(std::u16string_view s) {
  return MatchesName(s) && !EqualsAsciiIgnoreCase(s, u"xml");
}

bool MatchesCharRef(std::u16string_view s) {
  if (s.size() < 4 || s.substr(0, 2) != u"&#" || s.back() != u';') return false;
  std::u16string_view digits = s.substr(2, s.size() - 3);
  bool hex = digits[0] == u'x';
  if (hex) digits.remove_prefix(1);
  if (digits.empty()) return false;
  for (char16_t c : digits) {
    if (hex ? !IsHexDigit(c) : !IsAsciiDigit(c)) return false;
  }
  return true;
}

bool MatchesEntityRef(std::u16string_view s) {
  return s.size() >= 3 && s.front() == u'&' && s.back() == u';' &&
         MatchesName(s.substr(1, s.size() - 2));
}

bool MatchesPEReference(std::u16string_view s) {
  return s.size() >= 3 && s.front() == u'%' && s.back() == u';' &&
         MatchesName(s.substr(1, s.size() - 2));
}

bool MatchesReference(std::u16string_view s) { return MatchesEntityRef(s) || MatchesCharRef(s); }

bool MatchesChars(std::u16string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    // The usual unit is a whole Char by itself.
    const char16_t c = s[i];
    if (c >= 0x20 && c < 0xD800) {
      ++i;
      continue;
    }
    i = NextChar(s, i);
    if (i == 0) return false;
  }
  return true;
}

bool MatchesWhiteSpace(std::u16string_view s) {
  if (s.empty()) return false;
  for (char16_t c : s) {
    if (!CharIsSpace(c)) return false;
  }
  return true;
}

bool MatchesVersionNum(std::u16string_view s) {
  if (s.empty()) return false;
  for (char16_t c : s) {
    if (!CharIsVersionNumChar(c)) return false;
  }
  return true;
}

bool MatchesEncName(std::u16string_view s) {
  if (s.empty() || !CharIsEncNameStart(s[0])) return false;
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (!CharIsEncNameChar(s[i])) return false;
  }
  return true;
}

bool MatchesPubidChars(std::u16string_view s) {
  for (char16_t c : s) {
    if (!CharIsPubidChar(c)) return false;
  }
  return true;
}

bool MatchesSystemLiteralBody(std::u16string_view s) {
  if (s.find(u'"') != s.npos && s.find(u'\'') != s.npos) return false;
  return MatchesChars(s);
}

bool MatchesSystemLiteral(std::u16string_view s) {
  if (s.size() < 2 || !IsQuote(s.front()) || s.back() != s.front()) return false;
  std::u16string_view inner = s.substr(1, s.size() - 2);
  return inner.find(s.front()) == inner.npos && MatchesChars(inner);
}

bool MatchesAttValue(std::u16string_view s) {
  if (s.size() < 2 || !IsQuote(s.front()) || s.back() != s.front()) return false;
  std::u16string_view inner = s.substr(1, s.size() - 2);
  if (inner.find(s.front()) != inner.npos || inner.find(u'<') != inner.npos) return false;
  return MatchesChars(inner) && ReferencesWellFormed(inner);
}

bool MatchesEntityValueBody(std::u16string_view s) {
  return MatchesSystemLiteralBody(s) && ReferencesWellFormed(s);
}

bool MatchesCDataContent(std::u16string_view s) {
  return s.find(u"]]>") == s.npos && MatchesChars(s);
}

bool MatchesCharDataContent(std::u16string_view s) {
  return s.find_first_of(u"<&") == s.npos && MatchesChars(s);
}

bool IsPredefinedEntityName(std::u16string_view s) { return PredefinedEntityChar(s) != 0; }

bool MatchesStringType(std::u16string_view s) { return s == u"CDATA"; }

bool MatchesTokenizedType(std::u16string_view s) {
  return s == u"ID" || s == u"IDREF" || s == u"IDREFS" || s == u"ENTITY" || s == u"ENTITIES" ||
         s == u"NMTOKEN" || s == u"NMTOKENS";
}

bool IsDefaultNamespaceDeclName(std::u16string_view s) { return s == u"xmlns"; }

bool IsPrefixedNamespaceDeclName(std::u16string_view s) {
  return s.substr(0, 6) == u"xmlns:" && MatchesNCName(s.substr(6));
}

bool SplitQName(std::u16string_view qualifiedName, std::u16string& prefix,
                std::u16string& localName) {
  prefix.clear();
  localName.clear();
  if (!MatchesQName(qualifiedName)) return false;
  std::size_t colon = qualifiedName.find(u':');
  if (colon == std::u16string_view::npos) {
    localName.assign(qualifiedName);
  } else {
    prefix.assign(qualifiedName.substr(0, colon));
    localName.assign(qualifiedName.substr(colon + 1));
  }
  return true;
}

std::u16string QNamePrefix(std::u16string_view qualifiedName) {
  std::u16string prefix, localName;
  if (!SplitQName(qualifiedName, prefix, localName)) throw EInvalid_Character_Err();
  return prefix;
}

std::u16string QNameLocalName(std::u16string_view qualifiedName) {
  std::u16string prefix, localName;
  if (!SplitQName(qualifiedName, prefix, localName)) throw EInvalid_Character_Err();
  return localName;
}

std::u16string TrimSpaces(std::u16string_view s) {
  std::size_t first = s.find_first_not_of(u' ');
  if (first == s.npos) return {};
  return std::u16string(s.substr(first, s.find_last_not_of(u' ') - first + 1));
}

std::u16string TrimWhiteSpace(std::u16string_view s) {
  return std::u16string(TrimRightView(TrimLeftView(s)));
}

std::u16string TrimLeadingWhiteSpace(std::u16string_view s) {
  return std::u16string(TrimLeftView(s));
}

void SplitAtWhiteSpace(std::u16string_view s, std::u16string& first, std::u16string& rest) {
  std::size_t i = 0;
  while (i < s.size() && !CharIsSpace(s[i])) ++i;
  first.assign(s.substr(0, i));
  rest.assign(TrimRightView(TrimLeftView(s.substr(i))));
}

int CompareOrdinal(std::u16string_view a, std::u16string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

bool ParseQuotedLiteral(std::u16string_view text, std::u16string& literal, std::u16string& rest) {
  literal.clear();
  rest.clear();
  if (text.empty() || !IsQuote(text[0])) return false;
  std::size_t close = text.find(text[0], 1);
  if (close == text.npos) return false;
  if (close + 1 < text.size() && !CharIsSpace(text[close + 1])) return false;
  std::u16string_view body = text.substr(1, close - 1);
  if (!MatchesChars(body)) return false;
  literal.assign(body);
  rest.assign(TrimLeftView(text.substr(close + 1)));
  return true;
}

bool ParseExternalId(std::u16string_view text, bool allowNData, std::u16string& publicId,
                     std::u16string& systemId, std::u16string& notationName) {
  publicId.clear();
  systemId.clear();
  notationName.clear();
  std::u16string pub, sys, after, tail;
  std::u16string_view rest;
  if (TakeKeyword(text, u"SYSTEM", rest)) {
    if (!ParseQuotedLiteral(rest, sys, after)) return false;
  } else if (TakeKeyword(text, u"PUBLIC", rest)) {
    if (!ParseQuotedLiteral(rest, pub, tail) || !MatchesPubidChars(pub)) return false;
    if (!ParseQuotedLiteral(tail, sys, after)) return false;
  } else {
    return false;
  }
  std::u16string notation;
  std::u16string_view remaining = TrimRightView(after);
  if (!remaining.empty()) {
    std::u16string_view name;
    if (!allowNData || !TakeKeyword(remaining, u"NDATA", name) || !MatchesName(name)) {
      return false;
    }
    notation.assign(name);
  }
  publicId = std::move(pub);
  systemId = std::move(sys);
  notationName = std::move(notation);
  return true;
}

bool StripBrackets(std::u16string_view text, std::u16string& inner) {
  return StripEnclosing(text, u'[', u']', inner);
}

bool StripParentheses(std::u16string_view text, std::u16string& inner) {
  return StripEnclosing(text, u'(', u')', inner);
}

std::u16string EscapeQuotes(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size());
  for (char16_t c : text) {
    if (c == u'"') {
      result += u"&#34;";
    } else if (c == u'\'') {
      result += u"&#39;";
    } else {
      result += c;
    }
  }
  return result;
}
