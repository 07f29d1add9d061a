#pragma once
// Character references and the single-byte conversions that use them as the
// escape for what an encoding cannot hold. All raise EConvertError and
// produce no partial result.

#include <string>
#include <string_view>

#include "unicode/encoding_type.h"

// reference must match CharRef and name a Char; else EConvertError
// "<reference> is not a valid XmlCharRef value.".
char32_t CharRefToCodePoint(std::u16string_view reference);
// The character; above U+FFFF a surrogate pair, high unit first.
std::u16string CharRefToString(std::u16string_view reference);
// "&#x", upper-case hexadecimal without leading zeros, ";".
std::u16string CodePointToCharRef(char32_t codePoint);

// A leading U+FEFF is skipped; "&" and every character the encoding cannot
// hold travel as hexadecimal references. Unpaired surrogates raise.
std::string EncodeWithCharRefs(std::u16string_view text, TdomEncodingType encoding);
// The inverse of EncodeWithCharRefs: "&#x..;" and "&#..;" below U+110000
// become their character; anything else is copied as decoded.
std::u16string DecodeWithCharRefs(std::string_view bytes, TdomEncodingType encoding);

// Character references replaced, entity references kept; raises for invalid
// characters, unpaired surrogates and malformed references.
std::u16string ExpandCharRefsStrict(std::u16string_view text);

// A value as the literal an attribute node stores: "&", "<", both quotes
// and the white space that normalization would turn into blanks travel as
// references, so the value reads back as it was given.
bool AttributeValueNeedsEscape(std::u16string_view value);
std::u16string AttributeValueToLiteral(std::u16string_view value);
