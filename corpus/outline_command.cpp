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
#include "structure/model/structure_open_result.h"
#include "structure/model/structure_vocabulary.h"
#include "structure/search/document_items.h"
#include "xml/dom/attr.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/dom/named_node_map.h"
#include "xml/io/dtd/standard_read.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitUnusable = 1;
constexpr int kExitUsage = 2;

bool CheckOneFile(const char* command, const TCorpusArgs& args, std::ostream& err) {
  if (args.size() != 1 || args[0].empty() || (args[0][0] == '-' && args[0] != "-")) {
    err << "vekcorpus " << command << ": " << (args.empty() ? "no file given" : "one file, please")
        << "\nusage: vekcorpus " << command << " FILE\n";
    return false;
  }
  return true;
}

// Why a file could not be opened: its records, as every command prints
// them; otherwise the reason (no such file, not a structure document: its
// root ...).
void PrintOpenFailure(const char* command, const std::string& fileName,
                      const TVekOpenResult& opened, std::ostream& err) {
  if (!opened.Records.empty()) {
    TdomReadResult read;
    read.Errors = opened.Records;
    PrintUnusableFile(err, command, fileName, read);
  } else {
    err << "vekcorpus " << command << ": " << opened.Detail << '\n';
  }
}

// Opens FILE, the one argument, as the workbench opens it: through the
// same documents controller, here over a plain list of pages. Answers the
// exit status to give up with, or -1 when the list holds the document.
int LoadStructure(const char* command, const TCorpusArgs& args, TVekDocumentList& pages,
                  std::ostream& err) {
  if (!CheckOneFile(command, args, err)) return kExitUsage;
  TVekStructureDocuments documents(pages);
  const TVekOpenResult opened = documents.OpenFile(args[0], std::u16string());
  if (!opened) {
    PrintOpenFailure(command, args[0], opened, err);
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
  if (!CheckOneFile("outline", args, err)) return kExitUsage;
  // The read as the workbench reads it, walked as its model would take the
  // items (in document order, which is the tree's pre-order): the outline
  // needs no model of its own.
  TDomImplementation impl;
  const TVekStructureRead read = VekReadStructureFile(impl, args[0], args[0]);
  if (!read.Result) {
    PrintOpenFailure("outline", args[0], read.Result, err);
    return kExitUnusable;
  }
  TCorpusWriter writer(out);
  std::string indent;
  std::u16string text;
  TVekNameTest names;
  TVekNameTest xlink(XLINK_NAMESPACE);
  TVekItemWalk walk(*read.Document);
  while (const TdomElement* item = walk.Next()) {
    const int level = walk.Level();
    indent.assign(static_cast<std::size_t>(std::min(level, kMaxIndentLevels)) * 2, ' ');
    writer << indent;
    if (level > kMaxIndentLevels) writer << "(level " << std::to_string(level) << ") ";
    // The first caption and resource map, found in one pass over the children.
    const TdomNode* caption = nullptr;
    const TdomNode* map = nullptr;
    for (const TdomNode* c = item->firstChild(); c && !(caption && map); c = c->nextSibling()) {
      if (!caption && names.Is(c, u"caption"))
        caption = c;
      else if (!map && names.Is(c, u"resourceMap"))
        map = c;
    }
    writer.OneLine(VekTextView(static_cast<const TdomElement*>(caption), text)) << '\n';
    for (const TdomNode* r = map ? map->firstChild() : nullptr; r; r = r->nextSibling()) {
      if (!names.Is(r, u"resource")) continue;
      const auto* resource = static_cast<const TdomElement*>(r);
      const TdomAttr* href = nullptr;
      if (resource->hasAttributes()) {
        const TdomNamedNodeMap* attributes = resource->attributes();
        for (int a = 0; a < attributes->length() && !href; ++a) {
          if (xlink.Named(attributes->item(a), u"href"))
            href = static_cast<const TdomAttr*>(attributes->item(a));
        }
      }
      if (!href) continue;
      writer << indent << "  - ";
      // A stored value that is plain is the value as it stands.
      if (!writer.PlainLine(href->nodeValueView())) writer.OneLine(href->value());
      writer << '\n';
    }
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
