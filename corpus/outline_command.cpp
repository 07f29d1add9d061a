// vekcorpus outline FILE and vekcorpus rewrite FILE: a structure document
// read as the workbench reads it, shown as an outline of its items or
// written back as saving it would write it.

#include <algorithm>
#include <ostream>
#include <string>

#include "corpus/corpus_commands.h"
#include "structure/model/structure_model.h"
#include "structure/model/structure_vocabulary.h"
#include "unicode/codecs.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/core/dom_error.h"
#include "xml/io/standard_read.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitUnusable = 1;
constexpr int kExitUsage = 2;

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

// One line of text: line breaks and tabs become blanks, lone surrogates
// question marks.
std::string OneLine(const std::u16string& text) {
  std::u16string s;
  s.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\n' || c == u'\r' || c == u'\t') {
      s.push_back(u' ');
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
               text[i + 1] <= 0xDFFF) {
      s.push_back(c);
      s.push_back(text[++i]);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      s.push_back(u'?');
    } else {
      s.push_back(c);
    }
  }
  return WideToUTF8(s);
}

// A record as vekxml prints it: FILE:LINE:COLUMN: SEVERITY CODE: MESSAGE.
void PrintRecord(std::ostream& err, const std::string& fileName, const TdomError& error) {
  const TdomLocator& at = error.Location();
  err << fileName << ':' << std::max(at.StartLine(), 0) << ':' << std::max(at.StartColumn(), 0)
      << ": " << SeverityWord(error.Severity()) << ' ' << static_cast<int>(error.Code()) << ": "
      << WideToUTF8(ErrorCodeText(error.Code(), iso639_en));
  if (!error.RelatedText().empty()) {
    std::u16string related = error.RelatedText();
    if (related.size() > 80) related = related.substr(0, 80) + u"...";
    err << ": " << OneLine(related);
  }
  err << '\n';
}

// Reads FILE, the one argument, into model. Answers the exit status to
// give up with, or -1 when the model holds the document.
int LoadStructure(const char* command, const TCorpusArgs& args, TVekStructureModel& model,
                  std::ostream& err) {
  if (args.size() != 1 || args[0].empty() || (args[0][0] == '-' && args[0] != "-")) {
    err << "vekcorpus " << command << ": " << (args.empty() ? "no file given" : "one file, please")
        << "\nusage: vekcorpus " << command << " FILE\n";
    return kExitUsage;
  }
  const std::string& fileName = args[0];
  TDomImplementation impl;
  TdomReadResult read = domStandardReadFile(impl, fileName);
  if (!read.Ok()) {
    if (!read.ReadFailure.empty()) {
      err << "vekcorpus " << command << ": " << fileName << ": " << read.ReadFailure << '\n';
    }
    for (const TdomError& error : read.Errors) PrintRecord(err, fileName, error);
    if (read.ReadFailure.empty() && read.Errors.empty()) {
      err << "vekcorpus " << command << ": " << fileName << ": cannot be read\n";
    }
    return kExitUnusable;
  }
  TdomElement* root = read.Document->documentElement();
  if (!root || root->namespaceURI() != VEK_NAMESPACE || root->localName() != u"structureTable") {
    err << "vekcorpus " << command << ": " << fileName << ": not a structure document\n";
    return kExitUnusable;
  }
  model.LoadFromDocument(read.Document.get());
  return -1;
}

}  // namespace

// Each item on a line of its own, indented by two blanks per level, and
// below it its URNs as "- URN", one level deeper.
int OutlineCommand(const TCorpusArgs& args, std::ostream& out, std::ostream& err) {
  TVekStructureModel model;
  if (int status = LoadStructure("outline", args, model, err); status >= 0) return status;
  for (TVekStructureItem* item = model.FirstItem(); item;
       item = TVekStructureModel::NextItem(item)) {
    const std::string indent(static_cast<std::size_t>(item->Level()) * 2, ' ');
    out << indent << OneLine(item->Caption()) << '\n';
    for (const std::u16string& urn : item->Urns()) out << indent << "  - " << OneLine(urn) << '\n';
  }
  return kExitOk;
}

int RewriteCommand(const TCorpusArgs& args, std::ostream& out, std::ostream& err) {
  TVekStructureModel model;
  if (int status = LoadStructure("rewrite", args, model, err); status >= 0) return status;
  const std::string xml = model.GetXml();
  if (xml.empty()) {
    err << "vekcorpus rewrite: " << args[0] << ": a document without items cannot be written\n";
    return kExitUnusable;
  }
  out << xml;
  return kExitOk;
}
