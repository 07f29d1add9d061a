#pragma once
// String tests against the productions of XML 1.0 and Namespaces in XML,
// qualified-name splitting, white-space trimming, ordinal comparison and the
// small pieces of declaration parsing the DTD and document readers share.
//
// The tests never raise; they answer false. Name tests look at code units
// one by one (no name character lies outside the BMP); the tests over
// character data accept a surrogate only as part of a pair.

#include <string>
#include <string_view>

#include "xml/core/internal/xml_chars.h"

// Names and tokens. Each is false for the empty string.
bool MatchesName(std::u16string_view s);
// Names separated by exactly one U+0020 each.
bool MatchesNames(std::u16string_view s);
bool MatchesNmtoken(std::u16string_view s);
// First and last character NameChars, the others NameChars or S.
bool MatchesNmtokens(std::u16string_view s);
bool MatchesNCName(std::u16string_view s);
// Split at the first ":"; both parts NCNames, or the whole an NCName.
bool MatchesQName(std::u16string_view s);
// A Name other than "xml" in any letter case.
bool MatchesPITarget(std::u16string_view s);

// References.
bool MatchesCharRef(std::u16string_view s);
bool MatchesEntityRef(std::u16string_view s);
bool MatchesPEReference(std::u16string_view s);
bool MatchesReference(std::u16string_view s);

// Character data.
bool MatchesChars(std::u16string_view s);  // true for the empty string
bool MatchesWhiteSpace(std::u16string_view s);
bool MatchesVersionNum(std::u16string_view s);
bool MatchesEncName(std::u16string_view s);
bool MatchesPubidChars(std::u16string_view s);  // true for the empty string
// Chars only, and not both the quotation mark and the apostrophe; true for "".
bool MatchesSystemLiteralBody(std::u16string_view s);
// With its enclosing quotes.
bool MatchesSystemLiteral(std::u16string_view s);
// With its enclosing quotes: no "<", no such quote inside, every "&" a reference.
bool MatchesAttValue(std::u16string_view s);
// Chars, not both quote kinds, every "&" a reference up to the next ";".
bool MatchesEntityValueBody(std::u16string_view s);
bool MatchesCDataContent(std::u16string_view s);     // Chars without "]]>"
bool MatchesCharDataContent(std::u16string_view s);  // Chars without "<" and "&"

bool IsPredefinedEntityName(std::u16string_view s);       // lt, gt, amp, apos, quot
bool MatchesStringType(std::u16string_view s);            // CDATA
bool MatchesTokenizedType(std::u16string_view s);         // ID, IDREF, ..., NMTOKENS
bool IsDefaultNamespaceDeclName(std::u16string_view s);   // "xmlns"
bool IsPrefixedNamespaceDeclName(std::u16string_view s);  // "xmlns:" NCName

// Qualified names. SplitQName answers whether the name is a QName; on false
// both outputs are empty. QNamePrefix and QNameLocalName raise
// EInvalid_Character_Err when a part is not an NCName.
bool SplitQName(std::u16string_view qualifiedName, std::u16string& prefix,
                std::u16string& localName);
std::u16string QNamePrefix(std::u16string_view qualifiedName);
std::u16string QNameLocalName(std::u16string_view qualifiedName);

// White space. TrimSpaces removes U+0020 only; the others remove S.
std::u16string TrimSpaces(std::u16string_view s);
std::u16string TrimWhiteSpace(std::u16string_view s);
std::u16string TrimLeadingWhiteSpace(std::u16string_view s);
// first: up to the first S; rest: after the run of S that follows, with
// trailing S removed.
void SplitAtWhiteSpace(std::u16string_view s, std::u16string& first, std::u16string& rest);

// Code-unit order, case-sensitive, no locale: the difference of the first
// differing units, else the length difference.
int CompareOrdinal(std::u16string_view a, std::u16string_view b);

// Declaration parsing.

// text begins with an apostrophe or a quotation mark; the same quote closes
// the literal and must be followed by S or the end; the content must be
// Chars. literal receives the content, rest what follows the closing quote
// with its leading S removed.
bool ParseQuotedLiteral(std::u16string_view text, std::u16string& literal, std::u16string& rest);

// An external identifier: "SYSTEM" S literal, or "PUBLIC" S pubid-literal S
// literal, optionally followed (when allowNData) by S "NDATA" S Name. Nothing
// may follow. The outputs are empty for the parts that are absent.
bool ParseExternalId(std::u16string_view text, bool allowNData, std::u16string& publicId,
                     std::u16string& systemId, std::u16string& notationName);

// The text between an enclosing "[" and "]" (or "(" and ")"); false when the
// text is not enclosed so.
bool StripBrackets(std::u16string_view text, std::u16string& inner);
bool StripParentheses(std::u16string_view text, std::u16string& inner);

// For a text to be written between quotes: '"' becomes "&#34;" and "'"
// becomes "&#39;".
std::u16string EscapeQuotes(std::u16string_view text);

// The character a predefined entity stands for, or 0; by length first, as
// every reference in a document's text asks.
inline char16_t PredefinedEntityChar(std::u16string_view name) {
  switch (name.size()) {
    case 2:
      if (name[1] != u't') return 0;
      return name[0] == u'l' ? u'<' : name[0] == u'g' ? u'>' : 0;
    case 3:
      return name == u"amp" ? u'&' : 0;
    case 4:
      return name == u"apos" ? u'\'' : name == u"quot" ? u'"' : 0;
    default:
      return 0;
  }
}
