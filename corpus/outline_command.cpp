// vekcorpus outline FILE and vekcorpus rewrite FILE: a structure document
// read as the workbench reads it, shown as an outline of its items or
// written back as saving it would write it.

#include <algorithm>
#include <ostream>
#include <string>

#include "corpus/corpus_commands.h"
#include "corpus/corpus_output.h"
#include "structure/model/structure_documents.h"
#include "structure/model/structure_model.h"
#include "structure/model/structure_vocabulary.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/dtd/standard_read.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitUnusable = 1;
constexpr int kExitUsage = 2;

// Opens FILE, the one argument, as the workbench opens it: through the
// same documents controller, here over a plain list of pages. Answers the
// exit status to give up with, or -1 when the list holds the document.
int LoadStructure(const char* command, const TCorpusArgs& args, TVekDocumentList& pages,
                  std::ostream& err) {
  if (args.size() != 1 || args[0].empty() || (args[0][0] == '-' && args[0] != "-")) {
    err << "vekcorpus " << command << ": " << (args.empty() ? "no file given" : "one file, please")
        << "\nusage: vekcorpus " << command << " FILE\n";
    return kExitUsage;
  }
  const std::string& fileName = args[0];
  TVekStructureDocuments documents(pages);
  const TVekOpenResult opened = documents.OpenFile(fileName, std::u16string());
  if (!opened) {
    // Records say it themselves, as every command prints them; otherwise
    // the reason (no such file, not a structure document: its root ...).
    if (!opened.Records.empty()) {
      TdomReadResult read;
      read.Errors = opened.Records;
      PrintUnusableFile(err, command, fileName, read);
    } else {
      err << "vekcorpus " << command << ": " << opened.Detail << '\n';
    }
    return kExitUnusable;
  }
  return -1;
}

}  // namespace

// Each item on a line of its own, indented by two blanks per level, and
// below it its URNs as "- URN", one level deeper. Past kMaxIndentLevels the
// indent stops growing and the line starts with the level as a number, so
// the output stays linear in the document however deep it nests.
constexpr int kMaxIndentLevels = 16;

int OutlineCommand(const TCorpusArgs& args, std::ostream& out, std::ostream& err) {
  TVekDocumentList pages;
  if (int status = LoadStructure("outline", args, pages, err); status >= 0) return status;
  TVekStructureModel& model = *pages.Model(0);
  // The level is kept while walking: asking each item for it climbs to the root.
  int level = 0;
  for (TVekStructureItem* item = model.FirstItem(); item;) {
    const std::string indent(static_cast<std::size_t>(std::min(level, kMaxIndentLevels)) * 2, ' ');
    out << indent;
    if (level > kMaxIndentLevels) out << "(level " << level << ") ";
    out << CorpusOneLine(item->Caption()) << '\n';
    for (const std::u16string& urn : item->Urns())
      out << indent << "  - " << CorpusOneLine(urn) << '\n';
    if (TVekStructureItem* child = item->FirstChild()) {
      item = child;
      ++level;
      continue;
    }
    while (item && !item->IsRoot() && !item->NextSibling()) {
      item = item->ParentOrRoot();
      --level;
    }
    item = item && !item->IsRoot() ? item->NextSibling() : nullptr;
  }
  return kExitOk;
}

int RewriteCommand(const TCorpusArgs& args, std::ostream& out, std::ostream& err) {
  TVekDocumentList pages;
  if (int status = LoadStructure("rewrite", args, pages, err); status >= 0) return status;
  TVekStructureModel& model = *pages.Model(0);
  const std::string xml = model.GetXml();
  if (xml.empty()) {
    err << "vekcorpus rewrite: " << args[0] << ": a document without items cannot be written\n";
    return kExitUnusable;
  }
  out << xml;
  return kExitOk;
}
