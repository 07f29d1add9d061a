#pragma once
// The files an import writes for one work, as XML text in UTF-8: the
// structure document and the resolve map, display maps and info file the
// mapping engine reads. Each is built as a document of the XML library and
// written by its serializer, with the document type the readers validate.

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "importer/cts_metadata.h"
#include "importer/tei_edition.h"

struct TImportStructure {
  std::vector<TCtsText> Titles;  // full titles, by language
  std::u16string Label;          // the short title that names the document's tab
  std::u16string Author;
  std::u16string Licence;         // availability text; empty when the edition states none
  bool Free = false;              // the licence is an open one
  std::vector<TCtsText> Sources;  // the versions' descriptions
  std::u16string WorkUrn;
  std::u16string MappingId;  // the one display role the document prefers
  std::vector<TTeiCitationLevel> Levels;
  const std::vector<TTeiPassage>* Passages = nullptr;
};

// The caption of a passage at depth (0 = outermost): "Book 1", "1.1",
// "1.1.1 Gallia est omnis…".
std::u16string ImportCaption(const TTeiPassage& passage, std::size_t depth, bool leaf,
                             const std::vector<TTeiCitationLevel>& levels);

std::string ImportStructureXml(const TImportStructure& structure);

// One key of a mapping file with its addresses.
using TImportSeq = std::pair<std::u16string, std::vector<std::u16string>>;

// kind is "resolveMap" or "displayMap".
std::string ImportMappingXml(std::u16string_view kind, const std::u16string& title,
                             const std::u16string& source, const std::u16string& target,
                             const std::vector<TImportSeq>& seqs);

// A mapping file written seq by seq; keys and addresses are given as
// pieces that stand joined, so that they need not be built first.
class TImportMappingWriter {
 public:
  using TPieces = std::initializer_list<std::u16string_view>;
  // expected: about the size of the file.
  TImportMappingWriter(std::u16string_view kind, const std::u16string& title,
                       const std::u16string& source, const std::u16string& target,
                       std::size_t expected = 0);
  ~TImportMappingWriter();
  void Seq(TPieces about);  // opens a seq
  void Item(TPieces href);
  void EndSeq();
  std::string Xml();  // once, at the end

 private:
  struct TState;
  std::unique_ptr<TState> F;
};

// The info file, item by item.
class TImportInfoWriter {
 public:
  using TPieces = std::initializer_list<std::u16string_view>;
  TImportInfoWriter(const std::u16string& title, const std::u16string& source,
                    const std::u16string& target, std::size_t expected = 0);
  ~TImportInfoWriter();
  void Item(TPieces about, TPieces label);
  std::string Xml();  // once, at the end

 private:
  struct TState;
  std::unique_ptr<TState> F;
};

std::string ImportInfoXml(const std::u16string& title, const std::u16string& source,
                          const std::u16string& target,
                          const std::vector<std::pair<std::u16string, std::u16string>>& items);

// A file name or fragment as it may stand in a URI reference: every byte
// outside the unreserved characters percent-encoded.
std::u16string ImportUriPart(std::string_view text);
void ImportUriPart(std::string_view text, std::u16string& out);  // appends
