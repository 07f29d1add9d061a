#include "xml/io/dtd/valid_document_reader.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/stream.h"
#include "xml/core/dom_error.h"
#include "xml/core/internal/error_codes.h"
#include "xml/core/internal/xml_chars.h"
#include "xml/core/locator.h"
#include "xml/core/namespaces.h"
#include "xml/core/wide_string_list.h"
#include "xml/core/xml_names.h"
#include "xml/dom/attr.h"
#include "xml/dom/character_data.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/dom/internal/document_type.h"
#include "xml/dom/named_node_map.h"
#include "xml/io/parser/dom_builder.h"
#include "xml/io/parser/dom_reader.h"
#include "xml/io/parser/internal/xml_handler.h"
#include "xml/io/parser/xml_to_dom_parser.h"
#include "xml/schema/as_model.h"
#include "xml/schema/internal/validation_entities.h"
#include "xml/schema/internal/validation_walk.h"

bool domSubsetMayRedeclarePredefined(std::u16string_view subset) {
  for (std::size_t i = subset.find(u'%'); i != std::u16string_view::npos;
       i = subset.find(u'%', i + 1))
    if (i + 1 < subset.size() && !CharIsSpace(subset[i + 1])) return true;
  constexpr std::u16string_view kKeyword = u"<!ENTITY";
  for (std::size_t i = subset.find(kKeyword); i != std::u16string_view::npos;
       i = subset.find(kKeyword, i + 1)) {
    std::size_t start = i + kKeyword.size();
    while (start < subset.size() && CharIsSpace(subset[start])) ++start;
    std::size_t end = start;
    while (end < subset.size() && !CharIsSpace(subset[end]) && subset[end] != u'"' &&
           subset[end] != u'\'' && subset[end] != u'>')
      ++end;
    const std::u16string_view name = subset.substr(start, end - start);
    if (name == u"lt" || name == u"gt" || name == u"amp" || name == u"apos" || name == u"quot")
      return true;
  }
  return false;
}

namespace {

constexpr int kStandardReadBufferSize = 64 * 1024;

// Where each element of the first parse stands in the file. Validity is
// checked on the tree, so its records carry a node but no position; with
// these the record names the line and column of the node's element (an
// attribute's owner, the element around a text) instead of none.
class TElementPositions : public TXmlCustomHandler {
 public:
  // With predefinedRefsAsText, references to the predefined entities are
  // built as text once the subset is known not to redeclare any of them.
  explicit TElementPositions(TXmlDocBuilder& builder, bool predefinedRefsAsText = false)
      : FBuilder(builder), FPredefinedRefsAsText(predefinedRefsAsText) {}

  // Follows the builder, which has made the element by now.
  bool StartElement(TXmlCustomReader*, const TdomLocator* locator, std::u16string&,
                    const TdomNameValueList*) override {
    if (TdomNode* element = FBuilder.ReferenceNode()) {
      Add(element,
          {locator->StartLine(), locator->StartColumn(), locator->EndLine(), locator->EndColumn()});
    }
    return true;
  }

  // The document type declaration, for records about the subset's
  // declarations that only a later step finds.
  bool Doctype(TXmlCustomReader* sender, const TdomLocator* locator, std::u16string&,
               std::u16string&, std::u16string&, std::u16string& data) override {
    if (sender) FHasSubsetStart = sender->InternalSubsetStart(FSubsetLine, FSubsetColumn);
    if (FPredefinedRefsAsText)
      FBuilder.SetPredefinedRefsAsText(!domSubsetMayRedeclarePredefined(data));
    if (TdomNode* document = FBuilder.ReferenceNode(); document && document->lastChild()) {
      FDoctype = TPosition{locator->StartLine(), locator->StartColumn(), locator->EndLine(),
                           locator->EndColumn()};
      Add(document->lastChild(), *FDoctype);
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
    const std::optional<TPosition> entry = at.RelatedNode() ? Find(at.RelatedNode()) : FDoctype;
    if (!entry) return std::nullopt;
    TdomError located(error.Code(), error.RelatedText(), entry->startLine, entry->startColumn,
                      entry->endLine, entry->endColumn, at.ByteNumber(), at.RelatedNode(),
                      at.Uri());
    located.SetLanguage(error.Language());
    return located;
  }

 private:
  struct TPosition {
    std::int32_t startLine, startColumn, endLine, endColumn;
  };
  // The positions in the order the elements were made, as variable-length
  // differences from the entry before: the node's address (nodes come from
  // the document's arena one after the other, so the step is small), the
  // start line, the start column, the lines the tag spans and the end
  // column. A typical element takes five or six bytes instead of the
  // twenty-four of a pointer and four numbers. Read back only when a
  // record needs a position, which is rare.
  class TPositionLog {
   public:
    void Add(const TdomNode* node, const TPosition& at) {
      if (FBlocks.empty() || kBlockSize - FUsed < kMaxEntryBytes) {
        if (!FBlocks.empty()) FBlockEnds.push_back(FUsed);
        FBlocks.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(kBlockSize));
        FUsed = 0;
      }
      std::uint8_t* out = FBlocks.back().get() + FUsed;
      const auto address = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(node));
      const std::int64_t lines = std::int64_t{at.startLine} - FLastLine;
      out = PutSigned(out, (address - FLastAddress) / kAlignment);
      out = PutSigned(out, lines);
      // On the line of the entry before, from its column.
      out = PutSigned(out, at.startColumn - (lines == 0 ? FLastColumn : 0));
      out = PutSigned(out, std::int64_t{at.endLine} - at.startLine);
      out = PutSigned(out, std::int64_t{at.endColumn} - at.startColumn);
      FLastAddress = address;
      FLastLine = at.startLine;
      FLastColumn = at.startColumn;
      FUsed = static_cast<std::size_t>(out - FBlocks.back().get());
    }

    // Calls visit(node, position) for each entry not visited before, in order.
    template <class Visit>
    void ReadOn(Visit&& visit) {
      while (FReadBlock < FBlocks.size()) {
        const std::uint8_t* block = FBlocks[FReadBlock].get();
        const std::size_t end = FReadBlock < FBlockEnds.size() ? FBlockEnds[FReadBlock] : FUsed;
        while (FReadOffset < end) {
          const std::uint8_t* in = block + FReadOffset;
          FReadAddress += GetSigned(in) * kAlignment;
          TPosition at;
          const std::int64_t lines = GetSigned(in);
          FReadLine += lines;
          at.startLine = static_cast<std::int32_t>(FReadLine);
          FReadColumn = GetSigned(in) + (lines == 0 ? FReadColumn : 0);
          at.startColumn = static_cast<std::int32_t>(FReadColumn);
          at.endLine = static_cast<std::int32_t>(at.startLine + GetSigned(in));
          at.endColumn = static_cast<std::int32_t>(at.startColumn + GetSigned(in));
          FReadOffset = static_cast<std::size_t>(in - block);
          visit(reinterpret_cast<const TdomNode*>(static_cast<std::uintptr_t>(FReadAddress)), at);
        }
        if (FReadBlock + 1 == FBlocks.size()) break;
        ++FReadBlock;
        FReadOffset = 0;
      }
    }

   private:
    static constexpr std::size_t kBlockSize = 64 * 1024;
    // Nodes stand at multiples of a pointer's alignment.
    static constexpr std::int64_t kAlignment = alignof(void*);
    // Five numbers of at most ten bytes each.
    static constexpr std::size_t kMaxEntryBytes = 50;

    static std::uint8_t* PutSigned(std::uint8_t* out, std::int64_t value) {
      // Zigzag: small magnitudes of either sign take few bytes.
      auto bits =
          (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
      while (bits >= 0x80) {
        *out++ = static_cast<std::uint8_t>(bits | 0x80);
        bits >>= 7;
      }
      *out++ = static_cast<std::uint8_t>(bits);
      return out;
    }
    static std::int64_t GetSigned(const std::uint8_t*& in) {
      std::uint64_t bits = 0;
      for (int shift = 0;; shift += 7) {
        const std::uint8_t byte = *in++;
        bits |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80)) break;
      }
      return static_cast<std::int64_t>(bits >> 1) ^ -static_cast<std::int64_t>(bits & 1);
    }

    std::vector<std::unique_ptr<std::uint8_t[]>> FBlocks;
    // Where each full block's entries end; the last block's end is FUsed.
    std::vector<std::size_t> FBlockEnds;
    std::size_t FUsed = 0;
    std::int64_t FLastAddress = 0;
    std::int64_t FLastLine = 0;
    std::int64_t FLastColumn = 0;
    std::size_t FReadBlock = 0;
    std::size_t FReadOffset = 0;
    std::int64_t FReadAddress = 0;
    std::int64_t FReadLine = 0;
    std::int64_t FReadColumn = 0;
  };

  void Add(const TdomNode* element, const TPosition& at) { FElements.Add(element, at); }

  std::vector<TdomElement*> FWhiteByReference;
  std::optional<TPosition> FDoctype;
  bool FHasSubsetStart = false;
  std::int32_t FSubsetLine = 0;
  std::int32_t FSubsetColumn = 0;

  std::optional<TPosition> Find(const TdomNode* node) {
    // Indexed on the first record that needs it; records are few.
    FElements.ReadOn(
        [this](const TdomNode* element, const TPosition& at) { FIndex[element] = at; });
    while (node) {
      auto it = FIndex.find(node);
      if (it != FIndex.end()) return it->second;
      node = node->nodeType() == ATTRIBUTE_NODE ? static_cast<const TdomAttr*>(node)->ownerElement()
                                                : node->parentNode();
    }
    return std::nullopt;
  }

  TXmlDocBuilder& FBuilder;
  const bool FPredefinedRefsAsText;
  TPositionLog FElements;
  std::unordered_map<const TdomNode*, TPosition> FIndex;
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

namespace {

const std::u16string kXmlNamespaceName(XML_NAMESPACE);
const std::u16string kXmlnsNamespaceName(XMLNS_NAMESPACE);
const std::u16string kNoNamespace;
constexpr std::u16string_view kXmlns = u"xmlns";
constexpr std::u16string_view kXml = u"xml";

// Turns a valid plain tree into the namespace-aware tree the rebuild through
// the DOM reader and the builder would make of it, in place, so that one
// tree is alive instead of two. It takes only the plain path: a tree where
// the rebuild would report anything, or treat a node otherwise than keep it
// as it is, makes it answer false, and the copy then runs as before and
// reports what it finds. Until it answers true it changes nothing the copy
// reads (names stay the same text, values and order untouched), so the
// copy may run over a tree it has begun to convert.
class TInPlaceNamespaces {
 public:
  explicit TInPlaceNamespaces(TdomDocument& document) : FDocument(document) {}

  bool Run() {
    TDomImplementation* impl = FDocument.implementation();
    // The copy would tell these handlers about every node it makes.
    if (impl && (impl->OnAttrModified || impl->OnCharacterDataModified || impl->OnNodeInserted ||
                 impl->OnNodeRemoved))
      return false;
    // The copy keeps neither a document URI nor a document type.
    if (!FDocument.documentURI().empty() || FDocument.doctype()) return false;
    TdomNode* root = &FDocument;
    TdomNode* current = root->firstChild();
    while (current) {
      bool descend = false;
      if (current->nodeType() == ENTITY_REFERENCE_NODE) {
        // The copy makes a reference of the name again, read-only and
        // without children; one with children, or a name the namespace
        // tree refuses, goes the full way.
        if (current->hasChildNodes() || current->parentNode() == root ||
            current->nodeName().find(u':') != std::u16string::npos)
          return false;
      } else if (current->isReadOnly()) {
        return false;
      }
      switch (current->nodeType()) {
        case ELEMENT_NODE:
          if (!Element(static_cast<TdomElement&>(*current))) return false;
          descend = current->hasChildNodes();
          if (!descend) CloseScope();
          break;
        case TEXT_NODE: {
          if (current->parentNode() == root) return false;
          // The copy drops empty texts and joins texts that follow each other.
          TdomNode* previous = current->previousSibling();
          if (static_cast<TdomText*>(current)->dataView().empty() ||
              (previous && previous->nodeType() == TEXT_NODE))
            FTextsToJoin.push_back(static_cast<TdomText*>(current));
          break;
        }
        case CDATA_SECTION_NODE:
          if (current->parentNode() == root) return false;
          break;
        case COMMENT_NODE:
        case ENTITY_REFERENCE_NODE:
          break;
        case PROCESSING_INSTRUCTION_NODE:
          if (current->nodeName().find(u':') != std::u16string::npos) return false;
          break;
        case DOCTYPE_DECLARATION_NODE:
          if (!TXmlDocBuilder::ColonNameInSubset(
                   static_cast<TdomDocumentTypeDecl*>(current)->internalSubset())
                   .empty())
            return false;
          break;
        default:
          // Whatever else the copy treats its own way.
          return false;
      }
      if (descend) {
        current = current->firstChild();
        continue;
      }
      while (true) {
        if (TdomNode* next = current->nextSibling()) {
          current = next;
          break;
        }
        current = current->parentNode();
        if (current == root) {
          current = nullptr;
          break;
        }
        CloseScope();
      }
    }
    JoinTexts();
    FDocument.dropValidationState();
    return true;
  }

 private:
  struct TBinding {
    std::u16string_view prefix;
    const std::u16string* uri;
  };

  const std::u16string* Lookup(std::u16string_view prefix) const {
    for (auto it = FBindings.rbegin(); it != FBindings.rend(); ++it)
      if (it->prefix == prefix) return it->uri;
    return nullptr;
  }

  void CloseScope() {
    if (FBindings.size() != FScopes.back()) {
      FBindings.resize(FScopes.back());
      ++FBindingsVersion;
    }
    FScopes.pop_back();
  }

  // The declarations of one element bound as the builder binds them; false
  // where it would report one.
  bool Declare(const TdomAttr& attr) {
    const std::u16string& uri = attr.nodeValue();
    // A literal with a reference, a quote or white space (which its
    // declared type may collapse) goes the full way.
    if (uri.find_first_of(u"&<\" \t\n\r") != std::u16string::npos) return false;
    std::u16string_view prefix;
    if (attr.attrKind() == akPrefixedNamespaceDecl)
      prefix = std::u16string_view(attr.nodeName()).substr(6);
    if (prefix == kXmlns) return false;
    if (!prefix.empty() && !MatchesNCName(prefix)) return false;
    if (prefix == kXml && uri != kXmlNamespaceName) return false;
    if ((uri == kXmlNamespaceName && prefix != kXml) || uri == kXmlnsNamespaceName ||
        (uri.empty() && !prefix.empty()))
      return false;
    FBindings.push_back({prefix, &uri});
    ++FBindingsVersion;
    return true;
  }

  // The slot of a name in a cache of kCacheSlots: the address mixed by a
  // multiplicative hash, so that names whose records stand at regular
  // distances do not fall on the same slots.
  static constexpr std::size_t kCacheSlots = 64;
  static std::size_t SlotOf(const std::u16string& name) {
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&name));
    return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15u) >> 58);
  }
  static_assert(kCacheSlots == 64, "SlotOf keeps the top six bits");

  // What a node's name resolves to under the bindings in scope: the
  // namespace name, or none where the copy would report the name. Kept by
  // the address of the name's text (the document keeps one record of each
  // name as long as it lives) until the bindings change, which happens at
  // few elements.
  struct TResolvedName {
    const std::u16string* name = nullptr;
    std::uint64_t version = 0;
    const std::u16string* uri = nullptr;
    // An attribute name with a prefix other than xml and xmlns.
    bool prefixed = false;
    // The namespace-aware record of the name with uri, once asked for.
    const TdomQualifiedName* aware = nullptr;
  };
  static TResolvedName& Slot(std::array<TResolvedName, kCacheSlots>& cache,
                             const std::u16string& name) {
    return cache[SlotOf(name)];
  }

  TResolvedName& ElementName(const TdomQualifiedName* record) {
    const std::u16string& name = record->qualifiedName;
    TResolvedName& entry = Slot(FElementNames, name);
    if (entry.name == &name && entry.version == FBindingsVersion) return entry;
    entry = {&name, FBindingsVersion, nullptr, false};
    std::u16string_view prefix;
    if (!SplitQName(record, prefix) || prefix == kXmlns) return entry;
    entry.uri = Lookup(prefix);
    if (!entry.uri) {
      if (prefix == kXml)
        entry.uri = &kXmlNamespaceName;
      else if (prefix.empty())
        entry.uri = &kNoNamespace;
    }
    return entry;
  }

  // The record a node of the entry's name takes (name is the node's).
  const TdomQualifiedName* AwareName(TResolvedName& entry, const TdomQualifiedName* name) {
    if (!entry.aware) entry.aware = FDocument.namespaceAwareName(name, *entry.uri);
    return entry.aware;
  }

  TResolvedName& AttributeName(const TdomQualifiedName* record) {
    const std::u16string& name = record->qualifiedName;
    TResolvedName& entry = Slot(FAttributeNames, name);
    if (entry.name == &name && entry.version == FBindingsVersion) return entry;
    entry = {&name, FBindingsVersion, nullptr, false};
    std::u16string_view prefix;
    if (!SplitQName(record, prefix)) return entry;
    if (name == kXmlns || prefix == kXmlns) {
      entry.uri = &kXmlnsNamespaceName;
    } else if (prefix == kXml) {
      entry.uri = &kXmlNamespaceName;
    } else if (prefix.empty()) {
      entry.uri = &kNoNamespace;
    } else {
      entry.uri = Lookup(prefix);
      entry.prefixed = true;
    }
    return entry;
  }

  // The document answers for each distinct name once.
  static bool SplitQName(const TdomQualifiedName* record, std::u16string_view& prefix) {
    if (!TdomDocument::matchesQName(record)) return false;
    const std::u16string_view name = record->qualifiedName;
    const std::size_t colon = name.find(u':');
    prefix = colon == std::u16string_view::npos ? std::u16string_view() : name.substr(0, colon);
    return true;
  }

  bool Element(TdomElement& element) {
    FScopes.push_back(FBindings.size());
    TdomNamedNodeMap* map = element.hasAttributes() ? element.attributes() : nullptr;
    const TdomNodeItems* items = map ? &map->items() : nullptr;
    // Many attributes: the copy's check for one name twice stays linear.
    if (items && items->size() > 16) return false;
    if (items) {
      for (TdomNode* node : *items) {
        auto* attr = static_cast<TdomAttr*>(node);
        if (attr->isReadOnly()) return false;
        if (attr->attrKind() != akOrdinary && !Declare(*attr)) return false;
      }
    }
    TResolvedName& elementName = ElementName(element.qualifiedNameRecord());
    if (!elementName.uri) return false;
    FAttributeUris.clear();
    FAttributeRecords.clear();
    if (items) {
      for (TdomNode* node : *items) {
        const TdomQualifiedName* record = static_cast<TdomAttr*>(node)->qualifiedNameRecord();
        const std::u16string& name = record->qualifiedName;
        TResolvedName& resolved = AttributeName(record);
        const std::u16string* attrUri = resolved.uri;
        if (!attrUri) return false;
        if (resolved.prefixed && !FAttributeUris.empty()) {
          // One namespace name and local name twice: the builder reports it.
          std::u16string_view local = std::u16string_view(name).substr(name.find(u':') + 1);
          for (std::size_t i = 0; i < FAttributeUris.size(); ++i) {
            const TdomAttr* seen = static_cast<const TdomAttr*>((*items)[i]);
            std::u16string_view seenName = seen->nodeName();
            std::size_t colon = seenName.find(u':');
            if (colon == std::u16string_view::npos || seenName.substr(0, colon) == kXmlns) continue;
            if (seenName.substr(colon + 1) == local && *FAttributeUris[i] == *attrUri) return false;
          }
        }
        FAttributeUris.push_back(attrUri);
        FAttributeRecords.push_back(AwareName(resolved, record));
      }
    }
    FDocument.makeNamespaceAware(element, AwareName(elementName, element.qualifiedNameRecord()));
    if (items) {
      for (std::size_t i = 0; i < items->size(); ++i)
        FDocument.makeNamespaceAware(*(*items)[i], FAttributeRecords[i]);
    }
    return true;
  }

  void JoinTexts() {
    for (TdomText* text : FTextsToJoin) {
      TdomNode* parent = text->parentNode();
      TdomNode* previous = text->previousSibling();
      if (!text->dataView().empty()) {
        if (!previous || previous->nodeType() != TEXT_NODE) continue;
        static_cast<TdomText*>(previous)->appendData(text->dataView());
      }
      parent->removeChild(text);
      FDocument.freeTreeNode(text);
    }
  }

  std::array<TResolvedName, kCacheSlots> FElementNames{};
  std::array<TResolvedName, kCacheSlots> FAttributeNames{};
  // Changes whenever FBindings does.
  std::uint64_t FBindingsVersion = 1;

  TdomDocument& FDocument;
  std::vector<TBinding> FBindings;
  // Where the bindings of each open element begin.
  std::vector<std::size_t> FScopes;
  // The namespace names of the current element's attributes, in order.
  std::vector<const std::u16string*> FAttributeUris;
  // Their namespace-aware records.
  std::vector<const TdomQualifiedName*> FAttributeRecords;
  std::vector<TdomText*> FTextsToJoin;
};

}  // namespace

bool domConvertNamespacesInPlace(TdomDocument& plain) { return TInPlaceNamespaces(plain).Run(); }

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

// Namespaces in XML asks more of a valid document than XML 1.0 does: an ID
// is an NCName, so a colon in one makes the namespace-aware read invalid.
// The validation entered every ID into the document's table.
bool checkIdsAreNCNames(TdomDocument& parsed) {
  const TdomWideStringList& ids = *parsed.idTable();
  bool ok = true;
  for (int i = 0; i < ids.Count(); ++i) {
    if (ids.Get(i).find(u':') == std::u16string::npos) continue;
    if (auto* attr = static_cast<TdomAttr*>(ids.Objects(i)))
      attr->reportError(ecAttributeTypeValueMismatch, attr);
    ok = false;
  }
  return ok;
}

const std::u16string kNoDocumentType = u"no document type declaration";

// Steps 2 to 4 on a freshly parsed document, which is freed in every case.
TdomDocument* validateAndRebuild(TDomImplementation& impl, TdomDocument* parsed,
                                 const TErrorCounter& errors, const TElementPositions& positions,
                                 bool inPlace) {
  TdomDocument* result = nullptr;
  if (!parsed->doctypeDeclaration()) {
    // Nothing can be valid without a document type: one record says so,
    // where validation would give one for every element and attribute.
    TdomError error(ecElementTypeDeclarationNotFound, kNoDocumentType, -1, -1, -1, -1, -1,
                    parsed->documentElement(), parsed->systemId());
    impl.handleError(parsed, &error);
    impl.freeDocument(parsed);
    return nullptr;
  }
  try {
    bool valid =
        prepareSchemaInPlace(impl, *parsed, positions, false) && parsed->validateDocument(rmExpand);
    if (!checkWhiteSpaceByReference(*parsed, positions)) valid = false;
    if (valid && !checkIdsAreNCNames(*parsed)) valid = false;
    valid = valid && errors.count() == 0;
    if (valid && inPlace && domConvertNamespacesInPlace(*parsed)) {
      impl.freeOrphanedASModels();
      return parsed;
    }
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
// inPlace: the short ways (predefined references as text, the tree turned
// namespace-aware in place) where they apply; else every step as written.
template <class Parse>
TdomDocument* readValidDocument(TDomImplementation& impl, Parse parse, bool inPlace = true) {
  TXmlToDomParser parser;
  parser.SetDOMImpl(&impl);
  // Whole files are read: a larger buffer takes far fewer reads of the stream.
  parser.SetBufferSize(kStandardReadBufferSize);
  // Validation expands every reference; a predefined one needs no node.
  TElementPositions positions(parser.DocBuilder(), inPlace);
  parser.DocBuilder().SetNextHandler(&positions);
  TErrorCounter errors(impl, &positions);
  TdomDocument* parsed = nullptr;
  try {
    parsed = parse(parser);
  } catch (const Exception&) {
    return nullptr;
  }
  return validateAndRebuild(impl, parsed, errors, positions, inPlace);
}

}  // namespace

namespace {

// The declared defaults an element lacks, added as unspecified attributes
// with their literals, as validation would add them. Each one, and what its
// references expand to, is charged to the document's expansion budget; a
// spent budget is reported once and answers false.
bool addAttributeDefaults(TdomDocument& document) {
  TdomASModelCollection* models = document.asModels();
  if (!models || models->length() == 0) return true;
  TdomEntityResolver budget(document);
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
        const std::u16string& literal = attrDecl->defaultValue();
        // A cycle is no matter of size: the value's own expansion refuses it.
        std::u16string refused;
        if (!budget.chargeDefault(literal) ||
            (literal.find(u'&') != std::u16string::npos &&
             budget.chargeLiteral(literal, &refused) == TdomEntityResolver::lcTooLarge)) {
          TdomError error(ecUnresolvableEntityReference,
                          refused.empty() ? attrDecl->name() : refused, -1, -1, -1, -1, -1, element,
                          document.systemId());
          if (TDomImplementation* impl = document.implementation())
            impl->handleError(element, &error);
          return false;
        }
        TdomAttr* attr = document.createAttribute(attrDecl->name());
        attr->setNodeValue(literal);
        attr->setSpecified(false);
        element->setAttributeNode(attr);
      }
    }
  }
  return true;
}

// inPlace: the tree turned namespace-aware in place where that gives what
// the copy gives; else always the copy. predefinedRefsAsText: references to
// the predefined entities below elements built as text where the subset
// leaves them as they are.
template <class Parse>
TdomDocument* readNamespaceDocument(TDomImplementation& impl, Parse parse, bool inPlace = true,
                                    bool predefinedRefsAsText = false) {
  TXmlToDomParser parser;
  parser.SetDOMImpl(&impl);
  parser.SetBufferSize(kStandardReadBufferSize);
  parser.DocBuilder().SetPredefinedRefsAsText(predefinedRefsAsText);
  TElementPositions positions(parser.DocBuilder(), predefinedRefsAsText);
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
    const bool defaulted = !prepared || addAttributeDefaults(*parsed);
    if (defaulted && inPlace && errors.count() == 0 && domConvertNamespacesInPlace(*parsed)) {
      impl.freeOrphanedASModels();
      return parsed;
    }
    if (defaulted) result = domRebuildWithNamespaces(impl, parsed);
  } catch (const Exception&) {
    if (result) impl.freeDocument(result);
    result = nullptr;
  }
  impl.freeDocument(parsed);
  impl.freeOrphanedASModels();
  return result;
}

}  // namespace

namespace {

// Step 1 of a read from a file.
auto parseFile(const std::string& fileName) {
  return [&fileName](TXmlToDomParser& parser) { return parser.FileToDocument(fileName); };
}

// Step 1 of a read from a stream; the stream carries no name of its own.
auto parseStream(TStream& stream, const std::u16string& systemId) {
  return [&stream, &systemId](TXmlToDomParser& parser) {
    TdomDocument* parsed = parser.StreamToDocument(&stream);
    parsed->setSystemId(systemId);
    return parsed;
  };
}

}  // namespace

TdomDocument* domReadNamespaceDocument(TDomImplementation& impl, const std::string& fileName) {
  return readNamespaceDocument(impl, parseFile(fileName));
}

TdomDocument* domReadNamespaceDocument(TDomImplementation& impl, TStream& stream,
                                       const std::u16string& systemId) {
  return readNamespaceDocument(impl, parseStream(stream, systemId));
}

TdomDocument* domCheckNamespaceDocument(TDomImplementation& impl, const std::string& fileName) {
  return readNamespaceDocument(impl, parseFile(fileName), true, true);
}

TdomDocument* domCheckNamespaceDocument(TDomImplementation& impl, TStream& stream,
                                        const std::u16string& systemId) {
  return readNamespaceDocument(impl, parseStream(stream, systemId), true, true);
}

TdomDocument* domReadNamespaceDocumentByCopy(TDomImplementation& impl, TStream& stream,
                                             const std::u16string& systemId) {
  return readNamespaceDocument(impl, parseStream(stream, systemId), false);
}

TdomDocument* domReadValidDocument(TDomImplementation& impl, const std::string& fileName) {
  return readValidDocument(impl, parseFile(fileName));
}

TdomDocument* domReadValidDocument(TDomImplementation& impl, TStream& stream,
                                   const std::u16string& systemId) {
  return readValidDocument(impl, parseStream(stream, systemId));
}

TdomDocument* domReadValidDocumentByCopy(TDomImplementation& impl, TStream& stream,
                                         const std::u16string& systemId) {
  return readValidDocument(impl, parseStream(stream, systemId), false);
}
