#pragma once
// Encoding names to TdomEncodingType, and the system's active code page.

#include <string>
#include <string_view>

#include "unicode/cs_mib.h"
#include "unicode/encoding_type.h"

// Resolves a name as written in an XML declaration (ASCII case ignored);
// etUnknown for a name the library cannot read or write.
TdomEncodingType EncodingTypeOfName(std::string_view name);
// The name EncodingTypeOfName knows a code page outside the IANA registry by
// (etNextStep to etCp1006); empty for every other member.
std::string_view CodePageName(TdomEncodingType encoding);

// The name of the system's active code page, that is the character set of
// the user's locale (LC_ALL, LC_CTYPE, LANG). Raises EConvertError
// "Not supported." for multi-byte code pages and "Invalid encoding." for a
// character set without a name the library resolves.
std::string SystemEncodingName();
// The member of the system's active code page; the same errors.
TdomEncodingType SystemEncodingType();

// The active-code-page name for a locale character set as nl_langinfo(CODESET)
// reports it ("UTF-8", "ISO-8859-1", "CP1251", ...); the errors as above.
std::string SystemEncodingNameOfCodeset(std::string_view codeset);
