#include "corpus/corpus_output.h"

#include <algorithm>
#include <ostream>

#include "unicode/codecs.h"
#include "unicode/utf16.h"
#include "xml/core/dom_error.h"

namespace {

const char* SeverityWord(TdomSeverity severity) {
  switch (severity) {
    case SEVERITY_WARNING:
      return "warning";
    case SEVERITY_ERROR:
      return "error";
    default:
      return "fatal";
  }
}

// The code point of the UTF-8 sequence at text[i], and its length; length
// 0 for a malformed, overlong or surrogate sequence.
std::pair<char32_t, std::size_t> DecodeUtf8(std::string_view text, std::size_t i) {
  const unsigned char b = static_cast<unsigned char>(text[i]);
  const std::size_t length = b < 0x80         ? 1
                             : (b >> 5) == 6  ? 2
                             : (b >> 4) == 14 ? 3
                             : (b >> 3) == 30 ? 4
                                              : 0;
  if (length == 0 || i + length > text.size()) return {0, 0};
  static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  char32_t c = b & kLeadBits[length];
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char t = static_cast<unsigned char>(text[i + k]);
    if ((t & 0xC0) != 0x80) return {0, 0};
    c = (c << 6) | (t & 0x3F);
  }
  if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0, 0};
  return {c, length};
}

}  // namespace

std::string CorpusOneLine(std::u16string_view text) {
  std::u16string s;
  s.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\n' || c == u'\r' || c == u'\t') {
      s.push_back(u' ');
    } else if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      s.push_back(c);
      s.push_back(text[++i]);
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      s.push_back(u'?');
    } else {
      s.push_back(c);
    }
  }
  return WideToUTF8(s);
}

void PrintCorpusRecord(std::ostream& err, const std::string& fileName, const TdomError& error) {
  const TdomLocator& at = error.Location();
  err << fileName << ':' << std::max(at.StartLine(), 0) << ':' << std::max(at.StartColumn(), 0)
      << ": " << SeverityWord(error.Severity()) << ' ' << static_cast<int>(error.Code()) << ": "
      << WideToUTF8(ErrorCodeText(error.Code(), iso639_en));
  if (!error.RelatedText().empty()) {
    std::u16string related = error.RelatedText();
    if (related.size() > 80) related = related.substr(0, 80) + u"...";
    err << ": " << CorpusOneLine(related);
  }
  err << '\n';
}

void PrintUnusableFile(std::ostream& err, const char* command, const std::string& fileName,
                       const TdomReadResult& read) {
  err << "vekcorpus " << command << ": " << fileName << ": "
      << (read.ReadFailure.empty() ? "not a valid structure document" : read.ReadFailure) << '\n';
  for (const TdomError& error : read.Errors) PrintCorpusRecord(err, fileName, error);
}

std::u16string CorpusArgumentToWide(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto [c, length] = DecodeUtf8(text, i);
    if (length == 0) {
      out.push_back(0xFFFD);
      ++i;
    } else if (c >= 0x10000) {
      out.push_back(HighSurrogateOf(c));
      out.push_back(LowSurrogateOf(c));
      i += length;
    } else {
      out.push_back(static_cast<char16_t>(c));
      i += length;
    }
  }
  return out;
}
