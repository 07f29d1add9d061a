#pragma once
// The one call through which the workbench reads an XML file: catalogs,
// mapping files, info files and structure documents alike.
//
// The read parses the text without namespace processing, builds the schema
// models from the internal subset, validates the document against them and,
// when it is valid, rebuilds it with namespace processing; the first tree is
// freed. Problems in the text never raise: they come back as error records,
// in the order they were found, and the result holds no document.
//
//   TDomImplementation impl;
//   TdomReadResult read = domStandardReadFile(impl, "/corpus/ilias.xml");
//   if (!read.Ok()) { for (const TdomError& e : read.Errors) report(e); return; }
//   use(read.Document.get());   // freed when read goes out of scope

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "xml/core/dom_error.h"

class TDomImplementation;
class TStream;
class TdomDocument;
class TdomNode;

// Where the nodes of a parsed tree began in the text (elements, comments,
// processing instructions, CDATA sections, the document type declaration),
// so that a later record about a node can name its line and column.
class TdomNodePositions {
 public:
  void Add(const TdomNode* node, std::int32_t line, std::int32_t column) {
    FPositions[node] = {line, column};
  }
  // False when the node was not seen.
  bool Find(const TdomNode* node, std::int32_t& line, std::int32_t& column) const {
    auto it = FPositions.find(node);
    if (it == FPositions.end()) return false;
    line = it->second.first;
    column = it->second.second;
    return true;
  }

 private:
  std::unordered_map<const TdomNode*, std::pair<std::int32_t, std::int32_t>> FPositions;
};

// Owns one document of an implementation and frees it through that
// implementation when it goes (the implementation must outlive the handle).
class TdomDocumentHandle {
 public:
  TdomDocumentHandle() = default;
  TdomDocumentHandle(TDomImplementation* impl, TdomDocument* document)
      : FImpl(impl), FDocument(document) {}
  ~TdomDocumentHandle() { reset(); }
  TdomDocumentHandle(TdomDocumentHandle&& other) noexcept
      : FImpl(other.FImpl), FDocument(other.release()) {}
  TdomDocumentHandle& operator=(TdomDocumentHandle&& other) noexcept;
  TdomDocumentHandle(const TdomDocumentHandle&) = delete;
  TdomDocumentHandle& operator=(const TdomDocumentHandle&) = delete;

  TdomDocument* get() const { return FDocument; }
  TdomDocument* operator->() const { return FDocument; }
  TdomDocument& operator*() const { return *FDocument; }
  explicit operator bool() const { return FDocument != nullptr; }
  // Hands the document back to the implementation's ownership alone.
  TdomDocument* release() {
    TdomDocument* document = FDocument;
    FDocument = nullptr;
    return document;
  }
  void reset();

 private:
  TDomImplementation* FImpl = nullptr;
  TdomDocument* FDocument = nullptr;
};

struct TdomReadResult {
  // The namespace-aware, valid document, or none.
  TdomDocumentHandle Document;
  // Every record of the read, warnings included. A record's related node
  // belongs to the first tree, which is gone: use its position and text.
  std::vector<TdomError> Errors;
  // Set when the input could not be read at all (a missing file, a
  // directory): no record describes that, as there was no text.
  std::string ReadFailure;

  bool Ok() const { return static_cast<bool>(Document); }
};

// The records also reach impl.OnError as they are found, when a handler is set.
TdomReadResult domStandardReadFile(TDomImplementation& impl, const std::string& fileName);
// systemId is the document's location (its base URI).
TdomReadResult domStandardReadStream(TDomImplementation& impl, TStream& stream,
                                     const std::u16string& systemId);
TdomReadResult domStandardReadBytes(TDomImplementation& impl, std::string_view bytes,
                                    const std::u16string& systemId);

// The first step alone: the text parsed without namespace processing and
// not validated, as a well-formedness check needs it. Records and read
// failures come back as from the standard read.
// positions, when given, gets where the nodes of the document began.
TdomReadResult domWellFormedReadFile(TDomImplementation& impl, const std::string& fileName,
                                     TdomNodePositions* positions = nullptr);
TdomReadResult domWellFormedReadBytes(TDomImplementation& impl, std::string_view bytes,
                                      const std::u16string& systemId);

// The same reads for a check that wants the records and whether the text
// gives a document, not the tree: the records are those of the reads above,
// but references to the predefined entities below elements become text (as
// in the standard read) where the internal subset leaves them as they are,
// so that a long run of them takes no node each.
TdomReadResult domWellFormedCheckFile(TDomImplementation& impl, const std::string& fileName);
TdomReadResult domWellFormedCheckBytes(TDomImplementation& impl, std::string_view bytes,
                                       const std::u16string& systemId);
TdomReadResult domNamespaceCheckFile(TDomImplementation& impl, const std::string& fileName);
TdomReadResult domNamespaceCheckBytes(TDomImplementation& impl, std::string_view bytes,
                                      const std::u16string& systemId);
// The parse with namespace processing and not validated: the internal
// subset's attribute defaults are added first (one may declare a prefix),
// so the namespace constraints are those the standard read checks. What a
// well-formedness check with namespaces and a namespace-aware copy need.
TdomReadResult domNamespaceReadFile(TDomImplementation& impl, const std::string& fileName);
TdomReadResult domNamespaceReadBytes(TDomImplementation& impl, std::string_view bytes,
                                     const std::u16string& systemId);
