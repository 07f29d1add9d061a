#pragma once
// The language table behind TdomError::Message: for each of the seven
// supported languages the severity prefixes, the document word, the three
// position formats and the texts of the codes.

#include <cstdint>

#include "xml/core/iso639.h"

struct TdomErrorLanguage {
  TIso639LanguageCode Language;
  const char16_t* Warning;
  const char16_t* Error;
  const char16_t* FatalError;
  const char16_t* DocumentWord;
  const char16_t* SamePosition;    // (line, column)
  const char16_t* SameLine;        // (line, start column, end column)
  const char16_t* DifferentLines;  // (start line, start column, end line, end column)
  // Index 0 is the fallback text, 1 to 78 the texts of the codes.
  const char16_t* Texts[79];
};

// The entry of a supported language, nullptr for any other.
const TdomErrorLanguage* ErrorLanguageOf(TIso639LanguageCode language);
