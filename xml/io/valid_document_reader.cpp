#include "xml/io/valid_document_reader.h"

#include <optional>
#include <unordered_map>
#include <vector>

#include "base/stream.h"
#include "xml/core/dom_error.h"
#include "xml/core/error_codes.h"
#include "xml/core/locator.h"
#include "xml/core/xml_names.h"
#include "xml/dom/attr.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/io/dom_builder.h"
#include "xml/io/dom_reader.h"
#include "xml/io/xml_handler.h"
#include "xml/io/xml_to_dom_parser.h"
#include "xml/schema/as_model.h"
#include "xml/schema/validation_walk.h"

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

  // The document type declaration, for records about the subset's
  // declarations that only a later step finds.
  bool Doctype(TXmlCustomReader* sender, const TdomLocator* locator, std::u16string&,
               std::u16string&, std::u16string&, std::u16string&) override {
    if (sender) FHasSubsetStart = sender->InternalSubsetStart(FSubsetLine, FSubsetColumn);
    if (TdomNode* document = FBuilder.ReferenceNode(); document && document->lastChild()) {
      FElements.push_back({document->lastChild(), locator->StartLine(), locator->StartColumn(),
                           locator->EndLine(), locator->EndColumn()});
      FDoctype = FElements.back();
    }
    return true;
  }

  // Character data of white space written as references, by the element
  // it stands in: element content does not allow it.
  bool PCDATA(TXmlCustomReader* sender, const TdomLocator*, std::u16string& data) override {
    if (sender && sender->TextHasCharacterReference() && MatchesWhiteSpace(data)) {
      if (TdomNode* element = FBuilder.ReferenceNode();
          element && element->nodeType() == ELEMENT_NODE &&
          (FWhiteByReference.empty() || FWhiteByReference.back() != element))
        FWhiteByReference.push_back(static_cast<TdomElement*>(element));
    }
    return true;
  }
  const std::vector<TdomElement*>& WhiteSpaceByReference() const { return FWhiteByReference; }

  // A record of the internal subset's reading, which counts from the
  // subset's first character, placed in the document.
  std::optional<TdomError> PlaceInSubset(const TdomError& error) const {
    const TdomLocator& at = error.Location();
    if (!FHasSubsetStart || at.StartLine() <= 0) return std::nullopt;
    auto line = [&](std::int32_t l) { return FSubsetLine + l - 1; };
    auto column = [&](std::int32_t l, std::int32_t c) { return l == 1 ? FSubsetColumn + c : c; };
    TdomError placed(error.Code(), error.RelatedText(), line(at.StartLine()),
                     column(at.StartLine(), at.StartColumn()), line(at.EndLine()),
                     column(at.EndLine(), at.EndColumn()), at.ByteNumber(), at.RelatedNode(),
                     at.Uri());
    placed.SetLanguage(error.Language());
    return placed;
  }

  // The record with the position of its node's element, when it has a node
  // but no position and the element is known.
  std::optional<TdomError> Locate(const TdomError& error) {
    const TdomLocator& at = error.Location();
    if (at.StartLine() > 0) return std::nullopt;
    // Without a node the record concerns a declaration (the checks of the
    // declarations name no node): the document type declaration holds it.
    const TEntry* entry = at.RelatedNode() ? Find(at.RelatedNode())
                          : FDoctype       ? &*FDoctype
                                           : nullptr;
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
  std::vector<TdomElement*> FWhiteByReference;
  std::optional<TEntry> FDoctype;
  bool FHasSubsetStart = false;
  std::int32_t FSubsetLine = 0;
  std::int32_t FSubsetColumn = 0;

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

// Step 2, its records placed in the document (the subset's reader counts
// from the subset's start); with fatalOnly, the validity findings beside
// the well-formedness ones are not passed on.
bool prepareSchemaInPlace(TDomImplementation& impl, TdomDocument& parsed,
                          const TElementPositions& positions, bool fatalOnly) {
  TdomErrorEvent outer = impl.OnError;
  impl.OnError = [&](TDomImplementation* sender, TdomError* error, bool& go) {
    if (!outer || (fatalOnly && error->Severity() != SEVERITY_FATAL_ERROR)) return;
    std::optional<TdomError> placed = positions.PlaceInSubset(*error);
    outer(sender, placed ? &*placed : error, go);
  };
  try {
    bool prepared = parsed.prepareSchema();
    impl.OnError = outer;
    return prepared;
  } catch (...) {
    impl.OnError = outer;
    throw;
  }
}

// The tree cannot tell white space written as a reference from white space
// written as such; the parse noted where it stood.
bool checkWhiteSpaceByReference(TdomDocument& parsed, const TElementPositions& positions) {
  TdomASModelCollection* models = parsed.asModels();
  if (!models) return true;
  bool ok = true;
  for (TdomElement* element : positions.WhiteSpaceByReference()) {
    for (int m = 0; m < models->length(); ++m) {
      const TdomASElementDecl* decl = models->item(m)->findElementDecl(element->nodeName());
      if (!decl || decl->contentType() == AS_UNDECLARED_CONTENTTYPE) continue;
      if (decl->contentType() == AS_ELEMENT_CONTENTTYPE) {
        element->reportError(ecElementContentMismatch, element);
        ok = false;
      }
      break;
    }
  }
  return ok;
}

// Steps 2 to 4 on a freshly parsed document, which is freed in every case.
TdomDocument* validateAndRebuild(TDomImplementation& impl, TdomDocument* parsed,
                                 const TErrorCounter& errors, const TElementPositions& positions) {
  TdomDocument* result = nullptr;
  try {
    bool valid =
        prepareSchemaInPlace(impl, *parsed, positions, false) && parsed->validateDocument(rmExpand);
    if (!checkWhiteSpaceByReference(*parsed, positions)) valid = false;
    valid = valid && errors.count() == 0;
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
  return validateAndRebuild(impl, parsed, errors, positions);
}

}  // namespace

namespace {

// The declared defaults an element lacks, added as unspecified attributes
// with their literals, as validation would add them.
void addAttributeDefaults(TdomDocument& document) {
  TdomASModelCollection* models = document.asModels();
  if (!models || models->length() == 0) return;
  for (TdomNode* node = document.documentElement(); node;
       node = nextInPreorder(node, document.documentElement())) {
    if (node->nodeType() != ELEMENT_NODE) continue;
    auto* element = static_cast<TdomElement*>(node);
    for (int m = 0; m < models->length(); ++m) {
      const TdomASElementDecl* decl = models->item(m)->findElementDecl(element->nodeName());
      if (!decl) continue;
      for (const TdomASAttributeDecl* attrDecl : decl->attributeDecls()) {
        if (attrDecl->defaultKind() != dkDefault && attrDecl->defaultKind() != dkFixed) continue;
        if (element->hasAttribute(attrDecl->name())) continue;
        TdomAttr* attr = document.createAttribute(attrDecl->name());
        attr->setNodeValue(attrDecl->defaultValue());
        attr->setSpecified(false);
        element->setAttributeNode(attr);
      }
    }
  }
}

template <class Parse>
TdomDocument* readNamespaceDocument(TDomImplementation& impl, Parse parse) {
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
  TdomDocument* result = nullptr;
  try {
    // The parse has checked the subset's well-formedness; what the schema
    // step finds beside is validity, not asked here.
    const bool prepared = prepareSchemaInPlace(impl, *parsed, positions, true);
    if (prepared) addAttributeDefaults(*parsed);
    result = domRebuildWithNamespaces(impl, parsed);
  } catch (const Exception&) {
    if (result) impl.freeDocument(result);
    result = nullptr;
  }
  impl.freeDocument(parsed);
  impl.freeOrphanedASModels();
  return result;
}

}  // namespace

TdomDocument* domReadNamespaceDocument(TDomImplementation& impl, const std::string& fileName) {
  return readNamespaceDocument(
      impl, [&](TXmlToDomParser& parser) { return parser.FileToDocument(fileName); });
}

TdomDocument* domReadNamespaceDocument(TDomImplementation& impl, TStream& stream,
                                       const std::u16string& systemId) {
  return readNamespaceDocument(impl, [&](TXmlToDomParser& parser) {
    TdomDocument* parsed = parser.StreamToDocument(&stream);
    parsed->setSystemId(systemId);
    return parsed;
  });
}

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
