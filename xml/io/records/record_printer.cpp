#include "xml/io/records/record_printer.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "unicode/codecs.h"
#include "unicode/utf16.h"
#include "xml/core/dom_error.h"
#include "xml/dom/node.h"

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

// Nodes whose name says which one a record concerns ("#text" would not).
bool IsNamed(TdomNodeType type) {
  return type == ELEMENT_NODE || type == ATTRIBUTE_NODE || type == ENTITY_REFERENCE_NODE ||
         type == PROCESSING_INSTRUCTION_NODE;
}

// The related text shortened to what a line shows; a record keeps no more
// than an excerpt anyway.
std::string Quoted(std::u16string_view text) {
  if (text.size() <= kRelatedTextExcerpt) return domOneLine(text);
  std::size_t end = kRelatedTextExcerpt;
  if (IsHighSurrogate(text[end - 1])) --end;
  return domOneLine(text.substr(0, end)) + "...";
}

}  // namespace

std::string domOneLine(std::u16string_view text) {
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

TdomRecordPrinter::TdomRecordPrinter(std::ostream& out, std::string fileName, bool all)
    : FOut(out), FFileName(std::move(fileName)), FAll(all) {}

void TdomRecordPrinter::Print(const TdomError& error, bool nodeAlive) {
  if (FCount++ >= domRecordsShown && !FAll) return;
  const TdomLocator& at = error.Location();
  FOut << FFileName << ':' << std::max(at.StartLine(), 0) << ':' << std::max(at.StartColumn(), 0)
       << ": " << SeverityWord(error.Severity()) << ' ' << static_cast<int>(error.Code()) << ": "
       << WideToUTF8(ErrorCodeText(error.Code(), iso639_en));
  if (!error.RelatedText().empty()) {
    FOut << ": " << Quoted(error.RelatedText());
  } else if (const TdomNode* node = nodeAlive ? at.RelatedNode() : nullptr;
             node && IsNamed(node->nodeType())) {
    // Validity records name no text but carry the node they concern.
    FOut << ": " << Quoted(node->nodeName());
  }
  FOut << '\n';
}

std::string domMoreRecords(int more) {
  return std::to_string(more) + (more == 1 ? " more record" : " more records") +
         " not shown (--all shows every record)";
}

void TdomRecordPrinter::Finish() {
  if (FAll || FCount <= domRecordsShown) return;
  FOut << FFileName << ": " << domMoreRecords(FCount - domRecordsShown) << '\n';
}

std::string domRecordLine(const std::string& fileName, const TdomError& error) {
  std::ostringstream line;
  TdomRecordPrinter(line, fileName).Print(error);
  std::string text = line.str();
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}
