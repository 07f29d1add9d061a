#include "xml/dom/document.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "xml/core/dom_error.h"
#include "xml/core/namespaces.h"
#include "xml/core/uri.h"
#include "xml/core/wide_string_list.h"
#include "xml/core/xml_names.h"
#include "xml/dom/attr.h"
#include "xml/dom/character_data.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/dom/internal/document_type.h"
#include "xml/dom/internal/same_units.h"
#include "xml/dom/named_node_map.h"
#include "xml/dom/node_arena.h"
#include "xml/dom/node_list.h"

namespace {
int positionIn(const TdomNode* parent, const TdomNode* child) {
  return parent->childNodes()->positionOf(child);
}
}  // namespace

// Interned names: one record per distinct (namespace-aware, URI, name), found
// through one open-addressing table keyed by a hash of all three. Lookups take
// string views, so finding a known name allocates nothing; a probe compares
// the stored hash first and the text only on a match.
struct TdomDocument::NameTable {
  struct TRecord : TdomQualifiedName {
    std::size_t hash = 0;
    bool namespaceAware = false;
    // Set once a factory has checked the qualified name is a Name, so that
    // creating more nodes of that name needs no check of its own.
    bool checkedName = false;
    // What the attribute factories make of the name.
    TdomAttrKind attrKind = akOrdinary;
    // The namespace-aware record this plain one turned into last: a tree
    // converted in place asks for the same few pairs over and over.
    const TRecord* lastAware = nullptr;
    // For a namespace-aware record, the plain record of the same name that
    // namespaceAwareName turned into it, if any.
    const TRecord* plain = nullptr;
    // MatchesQName of the qualified name once asked: -1 not yet, else 0 or 1.
    std::int8_t qName = -1;
  };

  std::vector<std::unique_ptr<TRecord>> records;
  // Power-of-two size, at most half full; none marks an empty slot.
  std::vector<TRecord*> slots;
  static bool same(std::u16string_view a, std::u16string_view b) { return domSameUnits(a, b); }

  // Four code units at a time, multiplied in; names are short, so this is
  // a few steps where the general string hash is a call and a loop.
  static std::size_t hashUnits(std::size_t h, std::u16string_view s) {
    constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
    const char16_t* p = s.data();
    std::size_t n = s.size();
    for (; n >= 4; p += 4, n -= 4) {
      std::uint64_t w;
      std::memcpy(&w, p, sizeof w);
      h = (std::rotl(static_cast<std::uint64_t>(h), 23) ^ w) * kMul;
    }
    std::uint64_t w = 0;
    for (std::size_t i = 0; i < n; ++i) w |= static_cast<std::uint64_t>(p[i]) << (16 * i);
    h = (std::rotl(static_cast<std::uint64_t>(h), 23) ^ w ^ (s.size() << 56)) * kMul;
    return h ^ (h >> 29);
  }

  static std::size_t hashOf(bool namespaceAware, std::u16string_view namespaceURI,
                            std::u16string_view qualifiedName) {
    std::size_t h = hashUnits(namespaceAware ? 0x2545F4914F6CDD1Dull : 0, qualifiedName);
    return namespaceAware ? hashUnits(h, namespaceURI) : h;
  }

  // The slot of the record, or the empty slot where it would go.
  TRecord** slotOf(std::size_t hash, bool namespaceAware, std::u16string_view namespaceURI,
                   std::u16string_view qualifiedName) {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      TRecord* r = slots[i];
      if (!r || (r->hash == hash && r->namespaceAware == namespaceAware &&
                 same(r->qualifiedName, qualifiedName) &&
                 (!namespaceAware || same(r->namespaceURI, namespaceURI))))
        return &slots[i];
    }
  }

  TRecord* find(bool namespaceAware, std::u16string_view namespaceURI,
                std::u16string_view qualifiedName) {
    if (slots.empty()) return nullptr;
    return *slotOf(hashOf(namespaceAware, namespaceURI, qualifiedName), namespaceAware,
                   namespaceURI, qualifiedName);
  }

  TRecord* intern(bool namespaceAware, std::u16string_view namespaceURI,
                  std::u16string_view qualifiedName) {
    if ((records.size() + 1) * 2 > slots.size()) grow();
    const std::size_t hash = hashOf(namespaceAware, namespaceURI, qualifiedName);
    TRecord** slot = slotOf(hash, namespaceAware, namespaceURI, qualifiedName);
    if (*slot) return *slot;
    auto record = std::make_unique<TRecord>();
    record->hash = hash;
    record->namespaceAware = namespaceAware;
    record->qualifiedName = qualifiedName;
    const size_t colon = qualifiedName.find(u':');
    std::u16string_view prefix;
    if (colon != std::u16string_view::npos) prefix = qualifiedName.substr(0, colon);
    if (namespaceAware) {
      record->namespaceURI = namespaceURI;
      record->prefix = prefix;
      record->localName =
          colon == std::u16string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
      record->attrKind = prefix == u"xmlns"          ? akPrefixedNamespaceDecl
                         : qualifiedName == u"xmlns" ? akDefaultNamespaceDecl
                                                     : akOrdinary;
    } else {
      record->attrKind = qualifiedName == u"xmlns"                    ? akDefaultNamespaceDecl
                         : IsPrefixedNamespaceDeclName(qualifiedName) ? akPrefixedNamespaceDecl
                                                                      : akOrdinary;
    }
    *slot = record.get();
    records.push_back(std::move(record));
    return *slot;
  }

  void grow() {
    std::vector<TRecord*> old(std::max<std::size_t>(64, slots.size() * 2), nullptr);
    old.swap(slots);
    const std::size_t mask = slots.size() - 1;
    for (TRecord* r : old) {
      if (!r) continue;
      std::size_t i = r->hash & mask;
      while (slots[i]) i = (i + 1) & mask;
      slots[i] = r;
    }
  }

  void clear() {
    records.clear();
    slots.clear();
  }
};

TdomDocument::TdomDocument(TDomImplementation* implementation, TdomDocumentType* doctype)
    : TdomParentNode(this, DOCUMENT_NODE),
      FArena(std::make_unique<TdomNodeArena>(this)),
      FTexts(std::make_unique<TdomTextArena>()),
      FDoctype(doctype),
      FImplementation(implementation),
      FIdTable(std::make_unique<TdomWideStringList>()),
      FNames(std::make_unique<NameTable>()) {
  if (FImplementation) FSchema = FImplementation->FSchemaStore->createDocumentSchema(*this);
  FIdTable->SetDuplicates(dupError);
  FIdTable->SetSorted(true);
  if (FDoctype) FDoctype->FOwnerDocument = this;
}

TdomDocument::~TdomDocument() {
  FIterators.clear();
  FTreeWalkers.clear();
  FElementLists.reset();
  destroyArenaNodes();
  if (FDoctype && FDoctype->FOwnerDocument == this) FDoctype->FOwnerDocument = nullptr;
}

const std::u16string& TdomDocument::nodeName() const {
  static const std::u16string name = u"#document";
  return name;
}

TdomElement* TdomDocument::documentElement() const { return firstElementChild(); }

TdomDocumentTypeDecl* TdomDocument::doctypeDeclaration() const {
  for (TdomNode* n = firstChild(); n; n = n->nextSibling())
    if (n->nodeType() == DOCTYPE_DECLARATION_NODE) return static_cast<TdomDocumentTypeDecl*>(n);
  return nullptr;
}

void TdomDocument::setDocumentURI(const std::u16string& uri) {
  for (char16_t c : uri)
    if (c > 0x7F) throw ESyntax_Err();
  if (!IsAbsoluteUri(uri)) throw ESyntax_Err();
  FDocumentURI = uri;
}

size_t TdomDocument::arenaBytes() const { return FArena->bytes() + FTexts->bytes(); }

// Node bookkeeping.

const TdomQualifiedName* TdomDocument::internName(bool namespaceAware,
                                                  std::u16string_view namespaceURI,
                                                  std::u16string_view qualifiedName) {
  return FNames->intern(namespaceAware, namespaceURI, qualifiedName);
}

std::size_t TdomDocument::nameRecordCount() const { return FNames->records.size(); }

const TdomQualifiedName* TdomDocument::nameRecord(std::size_t index) const {
  return FNames->records[index].get();
}

const TdomQualifiedName* TdomDocument::checkedNameSlow(std::u16string_view name) {
  NameTable::TRecord* record = FNames->find(false, {}, name);
  if (!record || !record->checkedName) {
    // The empty name is no Name either.
    if (!MatchesName(name)) throw EInvalid_Character_Err();
    record = FNames->intern(false, {}, name);
    record->checkedName = true;
  }
  FRecentNames[recentSlot(name)] = record;
  return record;
}

const TdomQualifiedName* TdomDocument::namespaceAwareName(const TdomQualifiedName* name,
                                                          std::u16string_view namespaceURI) {
  auto* record = static_cast<NameTable::TRecord*>(const_cast<TdomQualifiedName*>(name));
  const NameTable::TRecord* last = record->lastAware;
  if (last && NameTable::same(last->namespaceURI, namespaceURI)) return last;
  NameTable::TRecord* aware = FNames->intern(true, namespaceURI, name->qualifiedName);
  if (!record->namespaceAware) aware->plain = record;
  record->lastAware = aware;
  return aware;
}

inline void TdomDocument::takeNamespaceAwareName(TdomNode& node,
                                                 const TdomQualifiedName* awareName) {
  if (node.nodeType() == ELEMENT_NODE) {
    auto& element = static_cast<TdomElement&>(node);
    element.FName = awareName;
    if (TdomNamedNodeMap* map = element.existingMap()) {
      map->FNamespaceAware = true;
      // Its name indexes hold views of the old records.
      map->invalidateIndex();
    }
  } else {
    auto& attr = static_cast<TdomAttr&>(node);
    attr.FName = awareName;
    attr.FSpecified = true;
  }
  node.FIsNamespaceNode = true;
  changed();
}

const TdomQualifiedName* TdomDocument::convertibleNameOf(const TdomNode& node) const {
  if (node.ownerDocument() != this) throw EWrong_Document_Err();
  if (node.nodeType() == ELEMENT_NODE) return static_cast<const TdomElement&>(node).FName;
  if (node.nodeType() == ATTRIBUTE_NODE) return static_cast<const TdomAttr&>(node).FName;
  throw ENot_Supported_Err();
}

void TdomDocument::makeNamespaceAware(TdomNode& node, const std::u16string& namespaceURI) {
  takeNamespaceAwareName(node, namespaceAwareName(convertibleNameOf(node), namespaceURI));
}

void TdomDocument::makeNamespaceAware(TdomNode& node, const TdomQualifiedName* awareName) {
  const TdomQualifiedName* name = convertibleNameOf(node);
  if (!awareName) throw ENot_Supported_Err();
  // A record made from the node's own one needs no lookup.
  if (static_cast<const NameTable::TRecord*>(awareName)->plain != name)
    awareName = namespaceAwareName(name, awareName->namespaceURI);
  takeNamespaceAwareName(node, awareName);
}

bool TdomDocument::matchesQName(const TdomQualifiedName* name) {
  auto* record = static_cast<NameTable::TRecord*>(const_cast<TdomQualifiedName*>(name));
  if (record->qName < 0) record->qName = MatchesQName(record->qualifiedName) ? 1 : 0;
  return record->qName == 1;
}

TdomAttrKind TdomDocument::attrKindOf(const TdomQualifiedName* name) {
  return static_cast<const NameTable::TRecord*>(name)->attrKind;
}

TdomElementListCache& TdomDocument::elementListsOf(const TdomElement* element) {
  std::unique_ptr<TdomElementListCache>& lists = FElementListsByElement[element];
  if (!lists) lists = std::make_unique<TdomElementListCache>();
  return *lists;
}

void TdomDocument::destroyNode(TdomNode* node) {
  if (!FElementListsByElement.empty()) FElementListsByElement.erase(node);
  if (node->FHasChildList) FChildLists.erase(node);
  changed();
  if (FMemoNode == node) FMemoNode = nullptr;
  if (FLastLinked == node) FLastLinked = nullptr;
  const size_t size = node->FArenaGranules * TdomNodeArena::kGranule;
  node->~TdomNode();
  FArena->deallocate(node, size);
}

TdomNamedNodeMap* TdomDocument::attributeMapOf(const TdomElement* element) {
  if (FLastMapOwner != element) {
    FLastMapOwner = element;
    FLastMap = FAttributeMaps.find(element)->second.get();
  }
  return FLastMap;
}

TdomNamedNodeMap* TdomDocument::keepAttributeMap(const TdomElement* element,
                                                 std::unique_ptr<TdomNamedNodeMap> map) {
  FLastMapOwner = element;
  FLastMap = map.get();
  FAttributeMaps[element] = std::move(map);
  return FLastMap;
}

void TdomDocument::dropAttributeMap(const TdomElement* element) {
  if (FLastMapOwner == element) FLastMapOwner = nullptr;
  FAttributeMaps.erase(element);
}

// The usual texts, attributes and elements own nothing outside the arenas:
// their destructors would free nothing, and a large tree is dropped faster
// without calling one per node.
bool TdomDocument::holdsNothingToFree(const TdomNode& node) {
  switch (node.FNodeType) {
    case TEXT_NODE:
    case CDATA_SECTION_NODE:
    case COMMENT_NODE:
      return !static_cast<const TdomCharacterData&>(node).FNodeValue.ownsString();
    case ATTRIBUTE_NODE:
      return !static_cast<const TdomAttr&>(node).FNodeValue.ownsString();
    case ELEMENT_NODE:
      if (node.FMapInDocument) return false;
      return !node.FMapInBlock ||
             !static_cast<const TdomElementWithMap&>(node).map().FItems.onHeap();
    default:
      return false;
  }
}

void TdomDocument::destroyArenaNodes() {
  FElementListsByElement.clear();
  FAttributeMaps.clear();
  FLastMapOwner = nullptr;
  if (!FChildLists.empty()) {
    // The document's own list stays while the document does.
    auto own = FChildLists.extract(this);
    FChildLists.clear();
    if (own) FChildLists.insert(std::move(own));
  }
  // Node destructors never touch other nodes, so the order does not matter.
  FArena->forEachInUse([](void* block) {
    auto* node = static_cast<TdomNode*>(block);
    const size_t size = node->FArenaGranules * TdomNodeArena::kGranule;
    if (!holdsNothingToFree(*node)) node->~TdomNode();
    return size;
  });
  FMemoNode = FLastLinked = nullptr;
  changed();
  FArena->releaseAll();
  FTexts->releaseAll();
  FNames->clear();
  FRecentNames.fill(nullptr);
  if (FDoctype) {
    // The maps' name indexes point into the freed nodes' names as well.
    for (TdomNamedNodeMap* map : {FDoctype->entities(), FDoctype->notations()}) {
      map->FItems.clear();
      map->invalidateIndex();
    }
  }
}

void TdomDocument::nodeRemoving(TdomNode* node) {
  for (const auto& it : FIterators)
    if (!it->isDetached()) it->handleNodeRemoval(node);
}

// Notifications.

TdomDocument* TdomDocument::treeDocumentOf(const TdomNode* n) const {
  if (!n->FParentNode)
    return n->FNodeType == DOCUMENT_NODE ? static_cast<TdomDocument*>(const_cast<TdomNode*>(n))
                                         : nullptr;
  // n shares the memo's tree when nothing changed since and n is the memo,
  // its child or its sibling; or when the only change was linking n below
  // the memo or below the memo's parent.
  const TdomNode* m = FMemoNode;
  bool known = false;
  if (m && FStructureVersion == FMemoVersion)
    known = n == m || n->FParentNode == m || n->FParentNode == m->FParentNode;
  else if (m && FStructureVersion == FMemoVersion + 1 && FLastLinkVersion == FStructureVersion &&
           FLastLinked == n && n != m)
    known = n->FParentNode == m || n->FParentNode == m->FParentNode;
  TdomDocument* result = FMemoResult;
  if (!known) {
    const TdomNode* top = n;
    while (top->FParentNode) top = top->FParentNode;
    result = top->FNodeType == DOCUMENT_NODE
                 ? static_cast<TdomDocument*>(const_cast<TdomNode*>(top))
                 : nullptr;
  }
  FMemoNode = n;
  FMemoResult = result;
  FMemoVersion = FStructureVersion;
  return result;
}

bool TdomDocument::notificationWanted() const {
  if (!FModified) return true;
  const TDomImplementation* impl = FImplementation;
  return impl && (impl->OnAttrModified || impl->OnCharacterDataModified || impl->OnNodeInserted ||
                  impl->OnNodeRemoved);
}

void TdomDocument::doAttrModified(TdomElement* element, TdomAttrChange change, TdomAttr* attr) {
  FModified = true;
  if (FImplementation) FImplementation->DoAttrModified(this, element, change, attr);
}

void TdomDocument::doCharacterDataModified(TdomNode* node) {
  FModified = true;
  if (FImplementation) FImplementation->DoCharacterDataModified(this, node);
}

void TdomDocument::doNodeInserted(TdomNode* node) {
  FModified = true;
  if (FImplementation) FImplementation->DoNodeInserted(this, node);
}

void TdomDocument::doNodeRemoved(TdomNode* node) {
  FModified = true;
  if (FImplementation) FImplementation->DoNodeRemoved(this, node);
}

bool TdomNode::reportError(int code, TdomNode* relatedNode) {
  TdomDocument* doc = ownerDocument();
  TdomError error(static_cast<std::uint8_t>(code), {}, -1, -1, -1, -1, -1, relatedNode,
                  doc ? doc->systemId() : std::u16string());
  if (doc && doc->implementation()) return doc->implementation()->handleError(this, &error);
  return error.Severity() != SEVERITY_FATAL_ERROR;
}

// Child rules of the document.

TdomNode* TdomDocument::appendChild(TdomNode* newChild) {
  if (!newChild) throw ENot_Supported_Err();
  switch (newChild->nodeType()) {
    case ELEMENT_NODE:
      if (documentElement()) throw EHierarchy_Request_Err();
      break;
    case DOCTYPE_DECLARATION_NODE:
      if (doctypeDeclaration() || documentElement()) throw EHierarchy_Request_Err();
      break;
    case PROCESSING_INSTRUCTION_NODE:
    case COMMENT_NODE:
    case DOCUMENT_FRAGMENT_NODE:
      break;
    default:
      throw EHierarchy_Request_Err();
  }
  return TdomNode::appendChild(newChild);
}

TdomNode* TdomDocument::insertBefore(TdomNode* newChild, TdomNode* refChild) {
  if (!newChild) throw ENot_Supported_Err();
  // A reference that is no child is left to the general check (ENot_Found_Err).
  const bool refIsChild = !refChild || refChild->parentNode() == this;
  const int refPos = refChild ? positionIn(this, refChild) : childCount();
  switch (newChild->nodeType()) {
    case ELEMENT_NODE: {
      if (TdomDocumentTypeDecl* decl = doctypeDeclaration()) {
        if (newChild->nodeName() != decl->name()) throw EInvalid_Character_Err();
        if (refIsChild && !(positionIn(this, decl) < refPos)) throw EHierarchy_Request_Err();
      }
      if (documentElement()) throw EHierarchy_Request_Err();
      break;
    }
    case DOCTYPE_DECLARATION_NODE: {
      if (TdomElement* root = documentElement()) {
        if (static_cast<TdomDocumentTypeDecl*>(newChild)->name() != root->nodeName())
          throw EInvalid_Character_Err();
        if (!refChild || (refIsChild && refPos > positionIn(this, root)))
          throw EHierarchy_Request_Err();
      }
      if (doctypeDeclaration()) throw EHierarchy_Request_Err();
      break;
    }
    case PROCESSING_INSTRUCTION_NODE:
    case COMMENT_NODE:
    case DOCUMENT_FRAGMENT_NODE:
      break;
    default:
      throw EHierarchy_Request_Err();
  }
  return TdomNode::insertBefore(newChild, refChild);
}

void TdomDocument::checkReplacingElement(const TdomNode* element, const TdomNode* oldChild) const {
  TdomElement* root = documentElement();
  if (root && oldChild != root) throw EHierarchy_Request_Err();
  TdomDocumentTypeDecl* decl = doctypeDeclaration();
  if (decl && element->nodeName() != decl->name()) throw EInvalid_Character_Err();
  // The element lands where oldChild stands, which must be after the
  // declaration; found out here, before oldChild is taken out.
  if (decl && oldChild != decl && oldChild->parentNode() == this &&
      positionIn(this, oldChild) < positionIn(this, decl))
    throw EHierarchy_Request_Err();
}

TdomNode* TdomDocument::replaceChild(TdomNode* newChild, TdomNode* oldChild) {
  if (!newChild || !oldChild) throw ENot_Supported_Err();
  switch (newChild->nodeType()) {
    case ELEMENT_NODE:
      checkReplacingElement(newChild, oldChild);
      break;
    case DOCTYPE_DECLARATION_NODE: {
      TdomDocumentTypeDecl* decl = doctypeDeclaration();
      if (!decl || oldChild != decl) throw EHierarchy_Request_Err();
      TdomElement* root = documentElement();
      if (root && static_cast<TdomDocumentTypeDecl*>(newChild)->name() != root->nodeName())
        throw EInvalid_Character_Err();
      break;
    }
    case PROCESSING_INSTRUCTION_NODE:
    case COMMENT_NODE:
      break;
    case DOCUMENT_FRAGMENT_NODE: {
      // The children take oldChild's place one by one; what the document
      // would refuse among them is refused before oldChild is taken out.
      bool element = false;
      for (const TdomNode* n = newChild->firstChild(); n; n = n->nextSibling()) {
        switch (n->nodeType()) {
          case ELEMENT_NODE:
            if (element) throw EHierarchy_Request_Err();
            element = true;
            checkReplacingElement(n, oldChild);
            break;
          case PROCESSING_INSTRUCTION_NODE:
          case COMMENT_NODE:
            break;
          default:
            throw EHierarchy_Request_Err();
        }
      }
      break;
    }
    default:
      throw EHierarchy_Request_Err();
  }
  return TdomNode::replaceChild(newChild, oldChild);
}

void TdomDocument::freeAllNodes() {
  // Every node goes at once; the children are simply forgotten first.
  for (TdomNode* n = firstChild(); n;) {
    TdomNode* next = n->FNextSibling;
    n->FParentNode = n->FPreviousOrLast = n->FNextSibling = nullptr;
    n = next;
  }
  FFirstChild = nullptr;
  FChildCount = 0;
  resetChildCursor();
  changed();
  FIterators.clear();
  FTreeWalkers.clear();
  FElementLists.reset();
  FIdTable->Clear();
  if (FSchema) FSchema->clear();
  destroyArenaNodes();
}

void TdomDocument::freeTreeWalker(TdomTreeWalker*& walker) {
  if (!walker) return;
  auto it = std::find_if(FTreeWalkers.begin(), FTreeWalkers.end(),
                         [walker](const auto& owned) { return owned.get() == walker; });
  if (it == FTreeWalkers.end()) throw EWrong_Document_Err();
  FTreeWalkers.erase(it);
  walker = nullptr;
}

// Lookups and traversal objects.

TdomElement* TdomDocument::getElementById(std::u16string_view id) const {
  const int i = FIdTable->IndexOf(id);
  if (i < 0) return nullptr;
  auto* attr = static_cast<TdomAttr*>(FIdTable->Objects(i));
  return attr ? attr->ownerElement() : nullptr;
}

TdomElementsNodeList* TdomDocument::getElementsByTagName(std::u16string_view name) {
  if (!FElementLists) FElementLists = std::make_unique<TdomElementListCache>();
  return FElementLists->byTagName(this, name);
}

TdomElementsNodeListNS* TdomDocument::getElementsByTagNameNS(std::u16string_view namespaceURI,
                                                             std::u16string_view localName) {
  if (!FElementLists) FElementLists = std::make_unique<TdomElementListCache>();
  return FElementLists->byTagNameNS(this, namespaceURI, localName);
}

TdomNodeIterator* TdomDocument::createNodeIterator(TdomNode* root, TdomWhatToShow whatToShow,
                                                   TdomNodeFilter* filter,
                                                   bool expandEntityReferences) {
  if (!root) throw ENot_Supported_Err();
  std::unique_ptr<TdomNodeIterator> it(
      new TdomNodeIterator(root, whatToShow, filter, expandEntityReferences));
  FIterators.push_back(std::move(it));
  return FIterators.back().get();
}

TdomTreeWalker* TdomDocument::createTreeWalker(TdomNode* root, TdomWhatToShow whatToShow,
                                               TdomNodeFilter* filter,
                                               bool expandEntityReferences) {
  if (!root) throw ENot_Supported_Err();
  std::unique_ptr<TdomTreeWalker> walker(
      new TdomTreeWalker(root, whatToShow, filter, expandEntityReferences));
  FTreeWalkers.push_back(std::move(walker));
  return FTreeWalkers.back().get();
}

void TdomDocument::freeDetachedIterators() {
  std::erase_if(FIterators, [](const auto& it) { return it->isDetached(); });
}

bool TdomDocument::prepareSchema() { return FSchema && FSchema->prepareSchema(); }

bool TdomDocument::validateDocument(TdomResolveMode mode) {
  return FSchema && FSchema->validateDocument(mode);
}
