#include "xml/io/valid_document_reader.h"

#include <optional>
#include <unordered_map>
#include <vector>

#include "base/stream.h"
#include "xml/core/dom_error.h"
#include "xml/core/locator.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/dom_builder.h"
#include "xml/io/dom_reader.h"
#include "xml/io/xml_handler.h"
#include "xml/io/xml_to_dom_parser.h"

namespace {

// Where each element of the first parse stands in the file. Validity is
// checked on the tree, so its records carry a node but no position; with
// these the record names the line and column of the node's element (an
// attribute's owner, the element around a text) instead of none.
class TElementPositions : public TXmlCustomHandler {
 public:
  explicit TElementPositions(const TXmlDocBuilder& builder) : FBuilder(builder) {}

  // Follows the builder, which has made the element by now.
  bool StartElement(TXmlCustomReader*, const TdomLocator* locator, std::u16string&,
                    const TdomNameValueList*) override {
    if (TdomNode* element = FBuilder.ReferenceNode()) {
      FElements.push_back({element, locator->StartLine(), locator->StartColumn(),
                           locator->EndLine(), locator->EndColumn()});
    }
    return true;
  }

  // The record with the position of its node's element, when it has a node
  // but no position and the element is known.
  std::optional<TdomError> Locate(const TdomError& error) {
    const TdomLocator& at = error.Location();
    if (at.StartLine() > 0 || !at.RelatedNode()) return std::nullopt;
    const TEntry* entry = Find(at.RelatedNode());
    if (!entry) return std::nullopt;
    TdomError located(error.Code(), error.RelatedText(), entry->startLine, entry->startColumn,
                      entry->endLine, entry->endColumn, at.ByteNumber(), at.RelatedNode(),
                      at.Uri());
    located.SetLanguage(error.Language());
    return located;
  }

 private:
  struct TEntry {
    const TdomNode* element;
    std::int32_t startLine, startColumn, endLine, endColumn;
  };

  const TEntry* Find(const TdomNode* node) {
    // Indexed on the first record that needs it; records are few.
    for (; FIndexed < FElements.size(); ++FIndexed) FIndex[FElements[FIndexed].element] = FIndexed;
    while (node) {
      auto it = FIndex.find(node);
      if (it != FIndex.end()) return &FElements[it->second];
      node = node->nodeType() == ATTRIBUTE_NODE ? static_cast<const TdomAttr*>(node)->ownerElement()
                                                : node->parentNode();
    }
    return nullptr;
  }

  const TXmlDocBuilder& FBuilder;
  std::vector<TEntry> FElements;
  std::unordered_map<const TdomNode*, std::size_t> FIndex;
  std::size_t FIndexed = 0;
};

// Counts the records of severity error and above while it lives, passing
// each on to the handler that was there before, with the position of its
// node's element when it has none of its own.
class TErrorCounter {
 public:
  explicit TErrorCounter(TDomImplementation& impl, TElementPositions* positions = nullptr)
      : FImpl(impl), FPrevious(impl.OnError) {
    FImpl.OnError = [this, positions](TDomImplementation* sender, TdomError* error, bool& go) {
      if (error->Severity() != SEVERITY_WARNING) ++FCount;
      if (!FPrevious) return;
      std::optional<TdomError> located = positions ? positions->Locate(*error) : std::nullopt;
      FPrevious(sender, located ? &*located : error, go);
    };
  }
  ~TErrorCounter() { FImpl.OnError = FPrevious; }
  TErrorCounter(const TErrorCounter&) = delete;
  TErrorCounter& operator=(const TErrorCounter&) = delete;

  int count() const { return FCount; }

 private:
  TDomImplementation& FImpl;
  TdomErrorEvent FPrevious;
  int FCount = 0;
};

}  // namespace

TdomDocument* domRebuildWithNamespaces(TDomImplementation& impl, TdomDocument* plain) {
  TdomDocument* result = impl.createDocument(u"dummy", nullptr);
  result->freeAllNodes();
  TXmlStandardDomReader reader;
  TXmlDocBuilder builder;
  reader.SetDOMImpl(&impl);
  reader.SetPrefixMapping(true);
  reader.SetNextHandler(&builder);
  builder.SetBuildNamespaceTree(true);
  builder.SetReferenceNode(result);
  try {
    if (!reader.Parse(plain)) impl.freeDocument(result);
  } catch (...) {
    impl.freeDocument(result);
    throw;
  }
  if (result) result->setSystemId(plain->systemId());
  return result;
}

namespace {

// Steps 2 to 4 on a freshly parsed document, which is freed in every case.
TdomDocument* validateAndRebuild(TDomImplementation& impl, TdomDocument* parsed,
                                 const TErrorCounter& errors) {
  TdomDocument* result = nullptr;
  try {
    bool valid =
        parsed->prepareSchema() && parsed->validateDocument(rmExpand) && errors.count() == 0;
    if (valid) {
      result = domRebuildWithNamespaces(impl, parsed);
      if (result && errors.count() != 0) impl.freeDocument(result);
    }
  } catch (const Exception&) {
    if (result) impl.freeDocument(result);
  }
  impl.freeDocument(parsed);
  impl.freeOrphanedASModels();
  return result;
}

}  // namespace

namespace {

// The whole read, with parse doing step 1 on the parser it is given.
template <class Parse>
TdomDocument* readValidDocument(TDomImplementation& impl, Parse parse) {
  TXmlToDomParser parser;
  parser.SetDOMImpl(&impl);
  TElementPositions positions(parser.DocBuilder());
  parser.DocBuilder().SetNextHandler(&positions);
  TErrorCounter errors(impl, &positions);
  TdomDocument* parsed = nullptr;
  try {
    parsed = parse(parser);
  } catch (const Exception&) {
    return nullptr;
  }
  return validateAndRebuild(impl, parsed, errors);
}

}  // namespace

TdomDocument* domReadValidDocument(TDomImplementation& impl, const std::string& fileName) {
  return readValidDocument(
      impl, [&](TXmlToDomParser& parser) { return parser.FileToDocument(fileName); });
}

TdomDocument* domReadValidDocument(TDomImplementation& impl, TStream& stream,
                                   const std::u16string& systemId) {
  return readValidDocument(impl, [&](TXmlToDomParser& parser) {
    TdomDocument* parsed = parser.StreamToDocument(&stream);
    parsed->setSystemId(systemId);
    return parsed;
  });
}
