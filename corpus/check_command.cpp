#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "corpus/corpus_commands.h"
#include "corpus/corpus_output.h"
#include "mapping/mapping_fetcher.h"
#include "mapping/mapping_repository.h"
#include "unicode/codecs.h"
#include "xml/core/namespaces.h"
#include "xml/core/uri.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/io/dtd/standard_read.h"
#include "xml/io/records/record_printer.h"

// "vekcorpus check PROFILE_DIR [STRUCTURE_FILE...]": what is wrong with a
// profile's catalogs and the files they list, and which URNs of the given
// structure documents resolve to nothing. One problem a line,
// "FILE:LINE:COLUMN: message" where a position is known.

namespace {

constexpr const char* kUsage = "usage: vekcorpus check PROFILE_DIR [STRUCTURE_FILE...]\n";

std::string Utf8(std::u16string_view s) {
  try {
    return WideToUTF8(s);
  } catch (const std::exception&) {
    return "?";
  }
}

std::u16string Widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

bool IsVekElement(const TdomElement* element, std::u16string_view localName) {
  return element && element->namespaceURI() == VEK_NAMESPACE && element->localName() == localName;
}

// "NAME in namespace \"URI\"", or "NAME in no namespace".
std::string DescribeElement(const TdomElement* element) {
  if (!element) return "nothing";
  const std::u16string& ns = element->namespaceURI();
  return Utf8(element->nodeName()) +
         (ns.empty() ? std::string(" in no namespace") : " in namespace \"" + Utf8(ns) + "\"");
}

// " in namespace \"URI\"" of the vocabulary, for the messages.
std::string VekNamespaceText() { return " in namespace \"" + Utf8(VEK_NAMESPACE) + "\""; }

// Where quoted attribute values stand in a file's text, found in order: the
// documents we check hold no positions of their own. The text is scanned
// once and every value indexed with its line and column, so a lookup costs
// the same however long the file is and however its values are ordered.
class TPositions {
 public:
  // fileName has been read as a regular file already.
  explicit TPositions(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    int line = 1, column = 1;
    auto step = [&](char c) {
      if (c == '\n') {
        ++line;
        column = 1;
      } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
        ++column;
      }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
      step(text[i]);
      if (text[i] != '=') continue;
      std::size_t q = i + 1;
      while (q < text.size() &&
             (text[q] == ' ' || text[q] == '\t' || text[q] == '\r' || text[q] == '\n'))
        ++q;
      if (q >= text.size() || (text[q] != '"' && text[q] != '\'')) continue;
      const std::size_t end = text.find(text[q], q + 1);
      if (end == std::string::npos) break;
      for (++i; i <= q; ++i) step(text[i]);  // up to the value's first character
      FValues[text.substr(q + 1, end - q - 1)].push_back({q + 1, line, column});
      for (; i < end; ++i) step(text[i]);
      i = end - 1;  // the closing quote is stepped by the loop
    }
  }
  // "LINE:COLUMN" of the next occurrence of the value (after the last one
  // found), or of the first one anywhere; empty when it is not in the text.
  std::string Of(std::u16string_view value) {
    const auto found = FValues.find(Utf8(value));
    if (found == FValues.end()) return {};
    const std::vector<TAt>& all = found->second;
    auto at = std::lower_bound(all.begin(), all.end(), FLast,
                               [](const TAt& a, std::size_t offset) { return a.Offset <= offset; });
    if (at == all.end()) at = all.begin();
    FLast = at->Offset;
    return std::to_string(at->Line) + ":" + std::to_string(at->Column);
  }
  // The next lookup starts at the top of the file again.
  void Restart() { FLast = 0; }

 private:
  struct TAt {
    std::size_t Offset;  // of the value's first character
    int Line, Column;
  };
  std::unordered_map<std::string, std::vector<TAt>> FValues;
  std::size_t FLast = 0;
};

class TChecker {
 public:
  TChecker(std::ostream& out) : FOut(out) {}

  void Problem(const std::string& file, const std::string& position, const std::string& message) {
    FOut << file << ':' << (position.empty() ? "" : position + ":") << ' ' << message << '\n';
    ++FProblems;
  }
  void Records(const std::string& file, const TdomReadResult& read) {
    if (!read.ReadFailure.empty()) Problem(file, "", read.ReadFailure);
    int records = 0;
    for (const TdomError& e : read.Errors) {
      if (e.Severity() == SEVERITY_WARNING) continue;
      if (records++ >= domRecordsShown && !CorpusAllRecords()) continue;
      std::string message = Utf8(ErrorCodeText(e.Code(), iso639_en));
      if (!e.RelatedText().empty()) message += ": " + Utf8(e.RelatedText());
      const TdomLocator& at = e.Location();
      Problem(file,
              at.StartLine() > 0
                  ? std::to_string(at.StartLine()) + ":" + std::to_string(at.StartColumn())
                  : "",
              message);
    }
    if (records > domRecordsShown && !CorpusAllRecords())
      FOut << file << ": " << domMoreRecords(records - domRecordsShown) << '\n';
  }
  int Problems() const { return FProblems; }

 private:
  std::ostream& FOut;
  int FProblems = 0;
};

struct TCatalogKind {
  const char* Name;     // as the messages say it
  const char* Element;  // the document element its files have
  bool (TVekMappingRepository::*Replace)(const TVekMappingCatalog&);
};

// What one listed file holds, read once however often it is listed.
struct TListedFile {
  bool Usable = false;
  bool InVekNamespace = false;
  std::u16string Element, Source, Target;
  std::string Described;           // its document element, for a message
  std::string SourceAt, TargetAt;  // where its source and target stand
};

}  // namespace

int CheckCommand(const TCorpusArgs& args, std::ostream& out, std::ostream& err) {
  if (args.empty() || args[0].starts_with("--")) {
    err << kUsage;
    return 2;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(args[0], ec)) {
    err << "vekcorpus check: " << args[0] << " is not a directory\n";
    return 2;
  }
  TChecker check(out);
  TVekMappingRepository repository;
  const TVekProfileCatalogFiles files = VekProfileCatalogFiles(args[0]);
  const struct {
    const std::string& File;
    TCatalogKind Kind;
  } catalogs[] = {
      {files.Display,
       {"display catalog", "displayMap", &TVekMappingRepository::ReplaceDisplayCatalog}},
      {files.Resolve,
       {"resolve catalog", "resolveMap", &TVekMappingRepository::ReplaceResolveCatalog}},
      {files.Info, {"info catalog", "infoMap", &TVekMappingRepository::ReplaceInfoCatalog}},
  };
  // Load all three first: the label checks need the other catalogs.
  TVekMappingCatalog loaded[3];
  bool isRead[3] = {false, false, false};
  for (int c = 0; c < 3; ++c) {
    const std::string& file = catalogs[c].File;
    if (!std::filesystem::exists(file, ec)) {
      check.Problem(file, "", "catalog file is missing");
      continue;
    }
    // As loading does: a FIFO or a device would block or never end.
    if (!std::filesystem::is_regular_file(file, ec)) {
      check.Problem(file, "", "catalog file is not a regular file");
      continue;
    }
    TDomImplementation impl;
    TdomReadResult read = domStandardReadFile(impl, std::filesystem::absolute(file).string());
    if (!read.Ok()) {
      check.Records(file, read);
      check.Problem(file, "", "catalog file is not valid");
      continue;
    }
    const TdomElement* root = read.Document->documentElement();
    if (!IsVekElement(root, u"catalog")) {
      check.Problem(file, "",
                    "catalog file holds no catalog: its document element is " +
                        DescribeElement(root) + ", where vek:catalog" + VekNamespaceText() +
                        " is expected");
      continue;
    }
    loaded[c].LoadFromDocument(read.Document.get());
    isRead[c] = true;
    // Loading keeps the first of two equal roles under a target; name the other.
    TPositions positions(file);
    for (const TdomElement* source = root->firstElementChildNS(VEK_NAMESPACE, u"source"); source;
         source = source->nextElementSiblingNS(VEK_NAMESPACE, u"source")) {
      for (const TdomElement* target = source->firstElementChildNS(VEK_NAMESPACE, u"target");
           target; target = target->nextElementSiblingNS(VEK_NAMESPACE, u"target")) {
        std::set<std::u16string> roles;
        const std::u16string href = target->getAttributeNS(VEK_NAMESPACE, u"href");
        positions.Of(href);
        for (const TdomElement* role = target->firstElementChildNS(VEK_NAMESPACE, u"role"); role;
             role = role->nextElementSiblingNS(VEK_NAMESPACE, u"role")) {
          const std::u16string id = role->getAttributeNS(VEK_NAMESPACE, u"href");
          const std::string at = positions.Of(id);
          if (!roles.insert(id).second)
            check.Problem(file, at,
                          "role \"" + Utf8(id) + "\" is listed twice under target " + Utf8(href));
        }
      }
    }
    (repository.*catalogs[c].Kind.Replace)(loaded[c]);
  }

  std::map<std::u16string, TListedFile> listed;
  std::set<std::u16string> reported;  // identifiers already named
  for (int c = 0; c < 3; ++c) {
    if (!isRead[c]) continue;
    const TVekMappingCatalog& catalog = loaded[c];
    const TCatalogKind& kind = catalogs[c].Kind;
    const std::string& catalogFile = catalogs[c].File;
    TPositions positions(catalogFile);
    for (int i = 0; i < catalog.SourceCount(); ++i) {
      for (int j = 0; j < catalog.TargetCount(i); ++j) {
        const std::u16string& url = catalog.Target(i, j);
        const std::string at = positions.Of(url);
        std::string fileName;
        if (!VekLocalFileOfUrl(url, fileName)) {
          check.Problem(catalogFile, at, "target is not a local file URL: " + Utf8(url));
          continue;
        }
        if (!std::filesystem::is_regular_file(fileName, ec)) {
          check.Problem(catalogFile, at, "target file is missing: " + Utf8(url));
          continue;
        }
        auto [entry, isNew] = listed.try_emplace(url);
        TListedFile& info = entry->second;
        if (isNew) {
          TDomImplementation impl;
          TdomReadResult read = domStandardReadFile(impl, fileName);
          if (read.Ok()) {
            const TdomElement* root = read.Document->documentElement();
            info.Usable = true;
            info.InVekNamespace = root->namespaceURI() == VEK_NAMESPACE;
            info.Element = info.InVekNamespace ? root->localName() : root->nodeName();
            info.Described = DescribeElement(root);
            info.Source = root->getAttributeNS(VEK_NAMESPACE, u"source");
            info.Target = root->getAttributeNS(VEK_NAMESPACE, u"target");
            // Positions once per file, however often it is listed.
            TPositions filePositions(fileName);
            info.SourceAt = filePositions.Of(info.Source);
            filePositions.Restart();
            info.TargetAt = filePositions.Of(info.Target);
          } else {
            check.Records(fileName, read);
          }
        }
        if (!info.Usable) {
          check.Problem(catalogFile, at, "target file is not valid: " + Utf8(url));
          continue;
        }
        if (!info.InVekNamespace) {
          check.Problem(catalogFile, at,
                        "target file is a " + info.Described + ", which does not belong in the " +
                            kind.Name + " (a " + kind.Element + VekNamespaceText() +
                            " does): " + Utf8(url));
          continue;
        }
        if (info.Element != Widen(kind.Element)) {
          check.Problem(catalogFile, at,
                        "target file is a " + Utf8(info.Element) +
                            ", which does not belong in the " + kind.Name + " (a " + kind.Element +
                            " does): " + Utf8(url));
          continue;
        }
        if (info.Source != catalog.Source(i))
          check.Problem(fileName, info.SourceAt,
                        "source \"" + Utf8(info.Source) + "\" differs from the catalog source \"" +
                            Utf8(catalog.Source(i)) + "\" it is listed under in " + catalogFile);
        if (kind.Element == std::string("resolveMap") &&
            loaded[2].TitleOf(info.Target, 0).empty() &&
            reported.insert(u"m:" + info.Target).second)
          check.Problem(
              fileName, info.TargetAt,
              "mapping identifier \"" + Utf8(info.Target) + "\" has no title in the info catalog");
        if (kind.Element == std::string("displayMap") && loaded[0].RoleTitle(info.Target).empty() &&
            reported.insert(u"r:" + info.Target).second)
          check.Problem(
              fileName, info.TargetAt,
              "display role \"" + Utf8(info.Target) + "\" has no title in the display catalog");
      }
    }
  }

  // Every URN of the structure documents must resolve.
  for (std::size_t k = 1; k < args.size(); ++k) {
    const std::string& file = args[k];
    TDomImplementation impl;
    TdomReadResult read = domStandardReadFile(impl, file);
    if (!read.Ok()) {
      check.Records(file, read);
      check.Problem(file, "", "structure document is not valid");
      continue;
    }
    if (const TdomElement* root = read.Document->documentElement();
        !IsVekElement(root, u"structureTable")) {
      check.Problem(file, "",
                    "not a structure document: its document element is " + DescribeElement(root) +
                        ", where vek:structureTable" + VekNamespaceText() + " is expected");
      continue;
    }
    TPositions positions(file);
    // Items at any depth, walked without recursion.
    for (TdomNode* n = read.Document->documentElement(); n;) {
      if (n->nodeType() == ELEMENT_NODE && n->namespaceURI() == VEK_NAMESPACE &&
          n->localName() == u"item") {
        const TdomElement* map = n->firstElementChildNS(VEK_NAMESPACE, u"resourceMap");
        for (const TdomElement* r = map ? map->firstElementChildNS(VEK_NAMESPACE, u"resource")
                                        : nullptr;
             r; r = r->nextElementSiblingNS(VEK_NAMESPACE, u"resource")) {
          const std::u16string urn = r->getAttributeNS(XLINK_NAMESPACE, u"href");
          const std::string at = positions.Of(urn);
          TVekMappingPairs pairs;
          if (!urn.empty()) repository.ResolveLookup(urn, pairs);
          if (pairs.empty()) check.Problem(file, at, "URN resolves to nothing: " + Utf8(urn));
        }
      }
      if (n->firstChild()) {
        n = n->firstChild();
        continue;
      }
      while (n && !n->nextSibling()) n = n->parentNode();
      if (n) n = n->nextSibling();
    }
  }
  (void)err;
  return check.Problems() == 0 ? 0 : 1;
}
