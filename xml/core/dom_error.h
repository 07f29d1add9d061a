#pragma once
// Error records of XML reading and writing. A problem in XML text is data:
// a numbered code (1 to 78), the severity that follows from it, the text it
// concerns and where it was found. The message is built on request in one
// of seven languages from the table in error_messages.cpp.

#include <cstddef>
#include <cstdint>
#include <string>

#include "xml/core/internal/error_codes.h"
#include "xml/core/iso639.h"
#include "xml/core/locator.h"

enum TdomSeverity : std::uint8_t {
  SEVERITY_WARNING = 0,
  SEVERITY_ERROR = 1,
  SEVERITY_FATAL_ERROR = 2,
};

// Codes 5 to 35 are errors, 36 to 78 fatal errors, all others warnings.
constexpr TdomSeverity SeverityOfCode(std::uint8_t code) {
  if (code >= 5 && code <= 35) return SEVERITY_ERROR;
  if (code >= 36 && code <= 78) return SEVERITY_FATAL_ERROR;
  return SEVERITY_WARNING;
}

// iso639_de, iso639_en, iso639_es, iso639_fr, iso639_it, iso639_nl, iso639_pt.
bool IsSupportedErrorLanguage(TIso639LanguageCode language);

// The text of a code in a supported language; codes without a text of their
// own (0, 79 and above) give the fallback text ("Invalid source-code").
// An unsupported language raises ENot_Supported_Err "Not supported error.".
std::u16string ErrorCodeText(std::uint8_t code, TIso639LanguageCode language);

// The most of its related text a record keeps (UTF-16 code units); a
// longer text is cut there and "..." follows.
inline constexpr std::size_t kRelatedTextExcerpt = 80;

class TdomError {
 public:
  // Copies the locator's values; without a locator the lines and columns are
  // 0, the byte number -1, no node and an empty URI.
  TdomError(std::uint8_t code, std::u16string relatedText, const TdomLocator* locator);
  TdomError(std::uint8_t code, std::u16string relatedText, std::int32_t startLine,
            std::int32_t startColumn, std::int32_t endLine, std::int32_t endColumn,
            std::int64_t byteNumber, TdomNode* relatedNode, std::u16string uri);

  std::uint8_t Code() const { return FCode; }
  const std::u16string& RelatedText() const { return FRelatedText; }
  const TdomLocator& Location() const { return FLocation; }
  TdomSeverity Severity() const { return SeverityOfCode(FCode); }

  TIso639LanguageCode Language() const { return FLanguage; }
  // A language outside the supported seven raises ENot_Supported_Err
  // "Not supported error." and keeps the old one.
  void SetLanguage(TIso639LanguageCode language);

  // Severity prefix, document and position, " -- ", the code's text, then
  // ": " and the related text, or "." when there is none. For example
  // "FATAL ERROR: in document file.xml in line 3, position 7 -- Invalid
  // element name: 1a".
  std::u16string Message() const;

 private:
  std::u16string FRelatedText;
  TIso639LanguageCode FLanguage = iso639_en;
  TdomLocator FLocation;
  std::uint8_t FCode;
};
