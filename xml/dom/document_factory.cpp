// The document's factory operations, import and freeing of subtrees.

#include <cassert>
#include <cstdint>

#include "xml/core/namespaces.h"
#include "xml/core/wide_string_list.h"
#include "xml/core/xml_names.h"
#include "xml/dom/attr.h"
#include "xml/dom/character_data.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/dom/internal/document_type.h"
#include "xml/dom/internal/stored_text.h"
#include "xml/dom/named_node_map.h"
#include "xml/dom/node_arena.h"

// What the layout of the nodes is built for on 64-bit targets: a text in 48
// bytes, an attribute in 56, an element in 56 (the bulk of a read tree).
static_assert(sizeof(void*) != 8 ||
              (sizeof(TdomText) == 48 && sizeof(TdomAttr) == 56 && sizeof(TdomElement) == 56 &&
               sizeof(TdomElementWithMap) == 88));

template <class T, class... Args>
T* TdomDocument::newNode(Args&&... args) {
  static_assert(sizeof(T) <= TdomNodeArena::kMaxSize);
  size_t granted;
  void* p = FArena->allocate(sizeof(T), granted);
  T* node;
  try {
    node = new (p) T(std::forward<Args>(args)...);
  } catch (...) {
    FArena->deallocate(p, granted);
    throw;
  }
  node->FArenaGranules = static_cast<uint8_t>(granted / TdomNodeArena::kGranule);
  assert(node->ownerDocument() == this);
  return node;
}

// Factory operations.

TdomElement* TdomDocument::createElement(const std::u16string& tagName) {
  return newNode<TdomElement>(this, checkedName(tagName), false);
}

TdomElement* TdomDocument::createElementWithAttributes(const std::u16string& tagName) {
  return newNode<TdomElementWithMap>(this, checkedName(tagName), false);
}

void TdomDocument::splitForNS(std::u16string_view qualifiedName, std::u16string_view& prefix,
                              std::u16string_view& localName) {
  if (!MatchesQName(qualifiedName)) {
    if (MatchesName(qualifiedName)) throw ENamespace_Err();
    throw EInvalid_Character_Err();
  }
  const size_t colon = qualifiedName.find(u':');
  if (colon == std::u16string_view::npos) {
    prefix = {};
    localName = qualifiedName;
  } else {
    prefix = qualifiedName.substr(0, colon);
    localName = qualifiedName.substr(colon + 1);
  }
}

namespace {
void checkPrefixRules(const std::u16string& namespaceURI, std::u16string_view prefix) {
  if (namespaceURI.empty() && !prefix.empty()) throw ENamespace_Err();
  if (prefix == u"xml" && namespaceURI != XML_NAMESPACE) throw ENamespace_Err();
}
}  // namespace

TdomElement* TdomDocument::createElementNS(const std::u16string& namespaceURI,
                                           const std::u16string& qualifiedName) {
  std::u16string_view prefix, localName;
  splitForNS(qualifiedName, prefix, localName);
  checkPrefixRules(namespaceURI, prefix);
  return newNode<TdomElement>(this, internName(true, namespaceURI, qualifiedName), true);
}

TdomAttr* TdomDocument::createAttribute(const std::u16string& name) {
  const TdomQualifiedName* record = checkedName(name);
  return newNode<TdomAttr>(this, record, false, attrKindOf(record));
}

TdomAttr* TdomDocument::createAttributeNS(const std::u16string& namespaceURI,
                                          const std::u16string& qualifiedName) {
  std::u16string_view prefix, localName;
  splitForNS(qualifiedName, prefix, localName);
  if ((prefix == u"xmlns" || qualifiedName == u"xmlns") && namespaceURI != XMLNS_NAMESPACE)
    throw ENamespace_Err();
  checkPrefixRules(namespaceURI, prefix);
  static const std::u16string noText;
  return newAttributeNS(namespaceURI, qualifiedName, noText);
}

TdomAttr* TdomDocument::newAttributeNS(const std::u16string& namespaceURI,
                                       std::u16string_view qualifiedName,
                                       const std::u16string& text) {
  const TdomQualifiedName* record = internName(true, namespaceURI, qualifiedName);
  return newNode<TdomAttr>(this, record, true, attrKindOf(record), storeText(text, false));
}

TdomAttr* TdomDocument::newAttribute(const std::u16string& name, const std::u16string& text) {
  const TdomQualifiedName* record = checkedName(name);
  return newNode<TdomAttr>(this, record, false, attrKindOf(record), storeText(text, false));
}

namespace {

// Line feeds then spaces, and line feeds then tabs: the indentation of
// most documents, whose texts take slices of these instead of units of
// their own.
constexpr std::size_t kIndentFeeds = 8;
constexpr std::size_t kIndentRun = 1024;
struct TIndentRuns {
  char16_t spaces[kIndentFeeds + kIndentRun];
  char16_t tabs[kIndentFeeds + kIndentRun];
  constexpr TIndentRuns() : spaces(), tabs() {
    for (std::size_t i = 0; i < kIndentFeeds + kIndentRun; ++i) {
      spaces[i] = i < kIndentFeeds ? u'\n' : u' ';
      tabs[i] = i < kIndentFeeds ? u'\n' : u'\t';
    }
  }
};
constexpr TIndentRuns kIndentRuns;

bool IsWhiteUnit(char16_t c) { return c == u' ' || c == u'\n' || c == u'\t' || c == u'\r'; }

}  // namespace

TdomStoredText TdomDocument::storeText(std::u16string_view text, bool lookAtWhiteSpace) {
  const std::size_t n = text.size();
  if (n == 0) return TdomStoredText();
  if (n > TdomStoredText::kMaxBorrowed) return TdomStoredText(text);
  bool white = false;
  if (lookAtWhiteSpace) {
    std::size_t feeds = 0;
    while (feeds < n && text[feeds] == u'\n') ++feeds;
    std::size_t i = feeds;
    const char16_t fill = i < n ? text[i] : u' ';
    if (fill == u' ' || fill == u'\t') {
      while (i < n && text[i] == fill) ++i;
      if (i == n && feeds <= kIndentFeeds && n - feeds <= kIndentRun) {
        const char16_t* run = fill == u'\t' ? kIndentRuns.tabs : kIndentRuns.spaces;
        return TdomStoredText::Borrowed(run + kIndentFeeds - feeds, n, true, true);
      }
    }
    while (i < n && IsWhiteUnit(text[i])) ++i;
    white = i == n;
  }
  return TdomStoredText::Borrowed(FTexts->store(text.data(), n), n, lookAtWhiteSpace, white);
}

bool TdomDocument::extendText(TdomStoredText& text, std::u16string_view more) {
  const char16_t* units = text.borrowedUnits();
  if (!units || text.size() + more.size() > TdomStoredText::kMaxBorrowed ||
      !FTexts->extend(units, text.size(), more.data(), more.size()))
    return false;
  text.grew(more);
  return true;
}

TdomText* TdomDocument::createTextNode(const std::u16string& data) {
  return newNode<TdomText>(this, storeText(data, true));
}

TdomComment* TdomDocument::createComment(const std::u16string& data) {
  return newNode<TdomComment>(this, storeText(data, false));
}

TdomCDATASection* TdomDocument::createCDATASection(const std::u16string& data) {
  return newNode<TdomCDATASection>(this, storeText(data, true));
}

TdomProcessingInstruction* TdomDocument::createProcessingInstruction(const std::u16string& target,
                                                                     const std::u16string& data) {
  if (!MatchesPITarget(target)) throw EInvalid_Character_Err();
  return newNode<TdomProcessingInstruction>(this, target, data);
}

TdomEntityReference* TdomDocument::createEntityReference(const std::u16string& name) {
  if (!MatchesName(name)) throw EInvalid_Character_Err();
  return newNode<TdomEntityReference>(this, name);
}

TdomDocumentFragment* TdomDocument::createDocumentFragment() {
  return newNode<TdomDocumentFragment>(this);
}

TdomEntity* TdomDocument::createEntity(const std::u16string& name, const std::u16string& publicId,
                                       const std::u16string& systemId,
                                       const std::u16string& notationName) {
  if (!MatchesName(name) || !MatchesPubidChars(publicId) || !MatchesSystemLiteralBody(systemId))
    throw EInvalid_Character_Err();
  return newNode<TdomEntity>(this, name, publicId, systemId, notationName);
}

TdomNotation* TdomDocument::createNotation(const std::u16string& name,
                                           const std::u16string& publicId,
                                           const std::u16string& systemId) {
  if (!MatchesName(name) || !MatchesPubidChars(publicId) || !MatchesSystemLiteralBody(systemId))
    throw EInvalid_Character_Err();
  return newNode<TdomNotation>(this, name, publicId, systemId);
}

TdomDocumentTypeDecl* TdomDocument::createDocumentTypeDeclaration(
    const std::u16string& name, const std::u16string& publicId, const std::u16string& systemId,
    const std::u16string& internalSubset) {
  return newNode<TdomDocumentTypeDecl>(this, name, publicId, systemId, internalSubset);
}

TdomElement* TdomDocument::initDocumentElement(const std::u16string& tagName) {
  if (!MatchesName(tagName)) throw EInvalid_Character_Err();
  if (documentElement()) throw EHierarchy_Request_Err();
  TdomElement* element = createElement(tagName);
  appendChild(element);
  return element;
}

TdomElement* TdomDocument::initDocumentElementNS(const std::u16string& namespaceURI,
                                                 const std::u16string& qualifiedName) {
  if (!MatchesName(qualifiedName)) throw EInvalid_Character_Err();
  TDomImplementation::checkDocumentQName(namespaceURI, qualifiedName);
  if (documentElement()) throw EHierarchy_Request_Err();
  TdomElement* element = createElementNS(namespaceURI, qualifiedName);
  appendChild(element);
  return element;
}

// Import and freeing.

namespace {
bool importsChildren(TdomNodeType type) {
  return type == ELEMENT_NODE || type == ENTITY_NODE || type == DOCUMENT_FRAGMENT_NODE;
}
}  // namespace

TdomNode* TdomDocument::importNode(TdomNode* node, bool deep) {
  if (!node) throw ENot_Supported_Err();
  // One node without its children.
  auto importOne = [this](TdomNode* source) -> TdomNode* {
    switch (source->nodeType()) {
      case ELEMENT_NODE: {
        auto* from = static_cast<TdomElement*>(source);
        TdomElement* copy = from->isNamespaceNode()
                                ? createElementNS(from->namespaceURI(), from->nodeName())
                                : createElement(from->nodeName());
        // The copy's map takes the source map's family, even an empty one's.
        const TdomNamedNodeMap* fromMap = from->existingMap();
        if (fromMap && fromMap->namespaceAware() != from->isNamespaceNode())
          copy->attributes()->setNamespaceAware(fromMap->namespaceAware());
        if (from->hasAttributes()) {
          TdomNamedNodeMap* map = from->attributes();
          for (TdomNode* a : map->items()) {
            auto* attr = static_cast<TdomAttr*>(a);
            if (!attr->specified()) continue;
            auto* attrCopy = static_cast<TdomAttr*>(importNode(attr, true));
            if (map->namespaceAware())
              copy->setAttributeNodeNS(attrCopy);
            else
              copy->setAttributeNode(attrCopy);
          }
        }
        return copy;
      }
      case ATTRIBUTE_NODE: {
        TdomAttr* copy = source->isNamespaceNode()
                             ? createAttributeNS(source->namespaceURI(), source->nodeName())
                             : createAttribute(source->nodeName());
        copy->FNodeValue.assign(static_cast<TdomAttr*>(source)->nodeValueView());
        return copy;
      }
      case TEXT_NODE:
        return createTextNode(source->nodeValue());
      case CDATA_SECTION_NODE:
        return createCDATASection(source->nodeValue());
      case COMMENT_NODE:
        return createComment(source->nodeValue());
      case ENTITY_REFERENCE_NODE: {
        TdomEntityReference* copy = createEntityReference(source->nodeName());
        if (TdomDocumentSchema* schema = this->schema()) schema->rebuildEntityReference(*copy);
        return copy;
      }
      case ENTITY_NODE: {
        auto* from = static_cast<TdomEntity*>(source);
        return createEntity(from->nodeName(), from->publicId(), from->systemId(),
                            from->notationName());
      }
      case PROCESSING_INSTRUCTION_NODE:
        return createProcessingInstruction(source->nodeName(), source->nodeValue());
      case DOCUMENT_FRAGMENT_NODE:
        return createDocumentFragment();
      case NOTATION_NODE: {
        auto* from = static_cast<TdomNotation*>(source);
        return createNotation(from->nodeName(), from->publicId(), from->systemId());
      }
      default:
        throw ENot_Supported_Err();
    }
  };
  TdomNode* root = importOne(node);
  if (!deep || !importsChildren(node->nodeType())) return root;
  // Pre-order over the source; target is always the copy of source's parent.
  try {
    TdomNode* source = node->firstChild();
    TdomNode* target = root;
    while (source) {
      TdomNode* copy = importOne(source);
      target->TdomNode::appendChild(copy);
      if (source->firstChild() && importsChildren(source->nodeType())) {
        target = copy;
        source = source->firstChild();
        continue;
      }
      while (source != node && !source->nextSibling()) {
        source = source->parentNode();
        target = target->parentNode();
      }
      if (source == node) break;
      source = source->nextSibling();
    }
  } catch (...) {
    freeTreeNode(root);
    throw;
  }
  return root;
}

void TdomDocument::freeTreeNode(TdomNode*& node) {
  if (!node) return;
  if (node->ownerDocument() != this) throw EWrong_Document_Err();
  if (node == this) throw ENo_Modification_Allowed_Err();
  // The document type this document took belongs to the implementation.
  if (node->nodeType() == DOCUMENT_TYPE_NODE) throw EInuse_Err(dom_messages::InuseDocumentType);
  if (node->parentNode()) throw EInuse_Err();
  if (node->nodeType() == ATTRIBUTE_NODE && static_cast<TdomAttr*>(node)->ownerElement())
    throw EInuse_Err(dom_messages::InuseAttribute);
  // An entity or notation the document type still lists is in use as well.
  if (FDoctype &&
      ((node->nodeType() == ENTITY_NODE && FDoctype->entities()->positionOf(node) >= 0) ||
       (node->nodeType() == NOTATION_NODE && FDoctype->notations()->positionOf(node) >= 0)))
    throw EInuse_Err();
  // An iterator over the subtree could never move again, and its reference
  // node is about to go: detach it, so it refuses instead of reading freed
  // nodes when the document later corrects its iterators.
  auto inSubtree = [node](const TdomNode* n) {
    for (; n; n = n->nodeType() == ATTRIBUTE_NODE ? static_cast<const TdomAttr*>(n)->ownerElement()
                                                  : n->parentNode())
      if (n == node) return true;
    return false;
  };
  for (const auto& it : FIterators)
    if (!it->isDetached() && inSubtree(it->root())) it->detach();
  // Post-order without recursion: go down to a leaf, free it, go back up.
  TdomNode* root = node;
  TdomNode* n = root;
  for (;;) {
    while (TdomNode* first = n->firstChild()) n = first->FPreviousOrLast;
    TdomNode* parent = n->FParentNode;
    if (n != root) parent->unlinkChild(n);
    if (n->nodeType() == ELEMENT_NODE && n->hasAttributes()) {
      // All at once: the element goes with its map right after.
      TdomNamedNodeMap* map = n->attributes();
      for (TdomNode* attr : map->FItems) {
        forgetId(static_cast<TdomAttr*>(attr));
        destroyNode(attr);
      }
      map->FItems.clear();
      map->invalidateIndex();
    }
    if (n->nodeType() == ATTRIBUTE_NODE) forgetId(static_cast<TdomAttr*>(n));
    destroyNode(n);
    if (n == root) break;
    n = parent;
  }
  node = nullptr;
}

void TdomDocument::forgetId(TdomAttr* attr) {
  // The ID table must not keep an attribute that is freed.
  if (FIdTable->Count() == 0) return;
  try {
    const int i = FIdTable->IndexOf(attr->value());
    if (i >= 0 && FIdTable->Objects(i) == attr) {
      FIdTable->Delete(i);
      return;
    }
  } catch (const Exception&) {
  }
  if (!attr->isId()) return;
  for (int i = 0; i < FIdTable->Count(); ++i)
    if (FIdTable->Objects(i) == attr) {
      FIdTable->Delete(i);
      return;
    }
}

void TdomDocument::dropValidationState() {
  FIdTable->Clear();
  if (FSchema) FSchema->clear();
  if (FImplementation) FSchema = FImplementation->FSchemaStore->createDocumentSchema(*this);
  changed();
}
