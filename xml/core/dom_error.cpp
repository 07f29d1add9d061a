#include "xml/core/dom_error.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "xml/core/dom_exception.h"
#include "xml/core/internal/error_messages.h"

namespace {

// Replaces each %d of the format in turn by the next value.
std::u16string FormatPositions(std::u16string_view format, std::initializer_list<int> values) {
  std::u16string result;
  auto value = values.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u'd' &&
        value != values.end()) {
      for (char c : std::to_string(*value++)) result += static_cast<char16_t>(c);
      ++i;
    } else {
      result += format[i];
    }
  }
  return result;
}

// A record quotes the text it concerns, which may be a whole file given
// where XML was expected: a short excerpt says which text it is, and keeps
// records and every printing of them small.
std::u16string Excerpt(std::u16string text) {
  if (text.size() <= kRelatedTextExcerpt) return text;
  std::size_t end = kRelatedTextExcerpt;
  // Never half a surrogate pair.
  if (text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF) --end;
  text.resize(end);
  text += u"...";
  text.shrink_to_fit();
  return text;
}

}  // namespace

bool IsSupportedErrorLanguage(TIso639LanguageCode language) {
  return ErrorLanguageOf(language) != nullptr;
}

std::u16string ErrorCodeText(std::uint8_t code, TIso639LanguageCode language) {
  const TdomErrorLanguage* entry = ErrorLanguageOf(language);
  if (!entry) throw ENot_Supported_Err();
  return entry->Texts[code <= 78 ? code : 0];
}

TdomError::TdomError(std::uint8_t code, std::u16string relatedText, const TdomLocator* locator)
    : FRelatedText(Excerpt(std::move(relatedText))),
      FLocation(0, 0, 0, 0, -1, nullptr, {}),
      FCode(code) {
  if (locator) {
    FLocation = TdomLocator(locator->StartLine(), locator->StartColumn(), locator->EndLine(),
                            locator->EndColumn(), locator->ByteNumber(), locator->RelatedNode(),
                            locator->Uri());
  }
}

TdomError::TdomError(std::uint8_t code, std::u16string relatedText, std::int32_t startLine,
                     std::int32_t startColumn, std::int32_t endLine, std::int32_t endColumn,
                     std::int64_t byteNumber, TdomNode* relatedNode, std::u16string uri)
    : FRelatedText(Excerpt(std::move(relatedText))),
      FLocation(startLine, startColumn, endLine, endColumn, byteNumber, relatedNode,
                std::move(uri)),
      FCode(code) {}

void TdomError::SetLanguage(TIso639LanguageCode language) {
  if (!IsSupportedErrorLanguage(language)) throw ENot_Supported_Err();
  FLanguage = language;
}

std::u16string TdomError::Message() const {
  const TdomErrorLanguage& texts = *ErrorLanguageOf(FLanguage);
  std::u16string result;
  switch (Severity()) {
    case SEVERITY_WARNING:
      result = texts.Warning;
      break;
    case SEVERITY_ERROR:
      result = texts.Error;
      break;
    case SEVERITY_FATAL_ERROR:
      result = texts.FatalError;
      break;
  }
  result += texts.DocumentWord;
  result += FLocation.Uri();
  result += u' ';
  const TdomLocator& at = FLocation;
  if (at.EndLine() != -1) {
    if (at.StartLine() == at.EndLine() && at.StartColumn() == at.EndColumn()) {
      result += FormatPositions(texts.SamePosition, {at.EndLine(), at.EndColumn()});
    } else if (at.StartLine() == at.EndLine()) {
      result += FormatPositions(texts.SameLine, {at.EndLine(), at.StartColumn(), at.EndColumn()});
    } else {
      result += FormatPositions(texts.DifferentLines,
                                {at.StartLine(), at.StartColumn(), at.EndLine(), at.EndColumn()});
    }
  }
  result += u" -- ";
  result += texts.Texts[FCode <= 78 ? FCode : 0];
  if (FRelatedText.empty()) {
    result += u'.';
  } else {
    result += u": ";
    result += FRelatedText;
  }
  return result;
}
