// Feeds arbitrary bytes through the whole standard read of a file: parse,
// schema preparation from the internal subset, validation with entity
// expansion, and the rebuild with namespaces; then the namespace-aware
// read without validation, and the well-formedness checks beside the reads. The reads take short
// ways (references built as text, the tree turned namespace-aware in place); the same reads without
// them must give the same records and the same tree.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/stream.h"
#include "xml/core/dom_error.h"
#include "xml/core/locator.h"
#include "xml/dom/attr.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/named_node_map.h"
#include "xml/io/dtd/standard_read.h"
#include "xml/io/dtd/valid_document_reader.h"

namespace {

void Check(bool same) {
  if (!same) std::abort();
}

void CompareNodes(const TdomNode* a, const TdomNode* b) {
  Check(a->nodeType() == b->nodeType() && a->nodeName() == b->nodeName() &&
        a->nodeValue() == b->nodeValue() && a->namespaceURI() == b->namespaceURI() &&
        a->prefix() == b->prefix() && a->localName() == b->localName() &&
        a->isNamespaceNode() == b->isNamespaceNode() && a->isReadOnly() == b->isReadOnly() &&
        a->hasAttributes() == b->hasAttributes() && a->childCount() == b->childCount());
  if (a->hasAttributes()) {
    TdomNamedNodeMap* ma = a->attributes();
    TdomNamedNodeMap* mb = b->attributes();
    Check(ma->namespaceAware() == mb->namespaceAware() && ma->length() == mb->length());
    for (int i = 0; i < ma->length(); ++i) {
      auto* x = static_cast<TdomAttr*>(ma->item(i));
      auto* y = static_cast<TdomAttr*>(mb->item(i));
      CompareNodes(x, y);
      Check(x->specified() == y->specified() && x->attrKind() == y->attrKind());
    }
  }
  for (const TdomNode *x = a->firstChild(), *y = b->firstChild(); x;
       x = x->nextSibling(), y = y->nextSibling())
    CompareNodes(x, y);
}

struct TRead {
  TDomImplementation impl;
  std::vector<std::u16string> records;
  TdomDocument* document = nullptr;
};

template <class ReadFn>
void Read(TRead& read, const std::string& text, ReadFn fn) {
  read.impl.OnError = [&read](TDomImplementation*, TdomError* error, bool&) {
    const TdomLocator& at = error->Location();
    std::u16string record = error->RelatedText();
    for (int n : {static_cast<int>(error->Code()), at.StartLine(), at.StartColumn(), at.EndLine(),
                  at.EndColumn()}) {
      record += u'|';
      for (char c : std::to_string(n)) record += static_cast<char16_t>(c);
    }
    read.records.push_back(record);
  };
  TByteViewStream stream(text);
  read.document = fn(read.impl, stream, u"fuzz.xml");
}

// The read with its short ways against the same read without them.
template <class Fast, class Copy>
void CompareReads(const std::string& text, Fast fastRead, Copy copyRead) {
  TRead fast, copy;
  Read(fast, text, fastRead);
  Read(copy, text, copyRead);
  Check(fast.records == copy.records);
  Check((fast.document != nullptr) == (copy.document != nullptr));
  if (fast.document) {
    Check(fast.document->systemId() == copy.document->systemId() &&
          fast.document->xmlVersion() == copy.document->xmlVersion() &&
          fast.document->xmlEncoding() == copy.document->xmlEncoding() &&
          fast.document->xmlStandalone() == copy.document->xmlStandalone());
    CompareNodes(fast.document, copy.document);
  }
}

}  // namespace

// A check against its read: the same records and a document alike; only
// the trees may differ (references to predefined entities kept as text).
// (The check's type is not named Check: that name would turn Check(...)
// below into a cast that tests nothing.)
template <class CheckRead, class Read>
void CompareRecords(const std::string& text, CheckRead check, Read read) {
  TDomImplementation checkImpl, readImpl;
  TdomReadResult checked = check(checkImpl, text, u"fuzz.xml");
  TdomReadResult plain = read(readImpl, text, u"fuzz.xml");
  Check(checked.Ok() == plain.Ok() && checked.Errors.size() == plain.Errors.size());
  for (std::size_t i = 0; i < checked.Errors.size(); ++i) {
    const TdomError& a = checked.Errors[i];
    const TdomError& b = plain.Errors[i];
    Check(a.Code() == b.Code() && a.RelatedText() == b.RelatedText() &&
          a.Location().StartLine() == b.Location().StartLine() &&
          a.Location().StartColumn() == b.Location().StartColumn() &&
          a.Location().EndLine() == b.Location().EndLine() &&
          a.Location().EndColumn() == b.Location().EndColumn());
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CompareReads(
      text,
      [](TDomImplementation& impl, TStream& stream, const std::u16string& id) {
        return domReadValidDocument(impl, stream, id);
      },
      domReadValidDocumentByCopy);
  CompareReads(
      text,
      [](TDomImplementation& impl, TStream& stream, const std::u16string& id) {
        return domReadNamespaceDocument(impl, stream, id);
      },
      domReadNamespaceDocumentByCopy);
  CompareRecords(text, domWellFormedCheckBytes, domWellFormedReadBytes);
  CompareRecords(text, domNamespaceCheckBytes, domNamespaceReadBytes);
  return 0;
}
