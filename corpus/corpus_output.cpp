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
