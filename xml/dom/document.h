#pragma once
// The document: root of a tree, factory and owner of every node in it.
// The node classes the factories return are declared only: include their
// headers where their members are used.
// Nodes are allocated from the document's arena; clearing or freeing the
// document destroys every node the arena holds at once.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xml/core/internal/qualified_name.h"
#include "xml/dom/internal/document_schema.h"
#include "xml/dom/internal/same_units.h"
#include "xml/dom/internal/traversal.h"
#include "xml/dom/node.h"

class TDomImplementation;
class TdomASModelCollection;
class TdomAttr;
class TdomCDATASection;
class TdomComment;
class TdomDocumentFragment;
class TdomDocumentType;
class TdomDocumentTypeDecl;
class TdomElement;
class TdomElementListCache;
class TdomElementsNodeList;
class TdomElementsNodeListNS;
class TdomEntity;
class TdomEntityReference;
class TdomNodeArena;
class TdomStoredText;
class TdomTextArena;
class TdomNotation;
class TdomProcessingInstruction;
class TdomText;
class TdomWideStringList;
struct TdomQualifiedName;
enum TdomAttrKind : uint8_t;

enum TdomStandalone : uint8_t { STANDALONE_YES, STANDALONE_NO, STANDALONE_UNSPECIFIED };

class TdomDocument : public TdomParentNode {
 public:
  // Documents are made and freed by a DOM implementation only.
  ~TdomDocument() override;

  const std::u16string& nodeName() const override;
  std::u16string baseURI() const override { return FDocumentURI; }

  TdomElement* documentElement() const;
  TdomDocumentTypeDecl* doctypeDeclaration() const;
  TdomDocumentType* doctype() const { return FDoctype; }
  TDomImplementation* implementation() const { return FImplementation; }
  TdomASModelCollection* asModels() const { return FSchema ? FSchema->models() : nullptr; }
  // The schema models' answers and validation; none for a document made
  // without an implementation.
  TdomDocumentSchema* schema() const { return FSchema.get(); }
  // Puts another schema in place of the document's own (a test's stand-in).
  void replaceSchema(std::unique_ptr<TdomDocumentSchema> schema) { FSchema = std::move(schema); }
  const std::u16string& documentURI() const { return FDocumentURI; }
  // Accepts only an absolute URI (ESyntax_Err otherwise).
  void setDocumentURI(const std::u16string& uri);
  const std::u16string& systemId() const { return FSystemId; }
  void setSystemId(const std::u16string& value) { FSystemId = value; }
  const std::u16string& xmlVersion() const { return FXmlVersion; }
  void setXmlVersion(const std::u16string& value) { FXmlVersion = value; }
  const std::u16string& xmlEncoding() const { return FXmlEncoding; }
  void setXmlEncoding(const std::u16string& value) { FXmlEncoding = value; }
  TdomStandalone xmlStandalone() const { return FXmlStandalone; }
  void setXmlStandalone(TdomStandalone value) { FXmlStandalone = value; }
  bool modified() const { return FModified; }
  // Maps ID values to the attributes that carry them; filled by validation.
  TdomWideStringList* idTable() const { return FIdTable.get(); }

  // The document's own child rules on top of the allowed types.
  TdomNode* appendChild(TdomNode* newChild) override;
  TdomNode* insertBefore(TdomNode* newChild, TdomNode* refChild) override;
  TdomNode* replaceChild(TdomNode* newChild, TdomNode* oldChild) override;
  // Empties the document and frees every node it ever created, detached
  // nodes a caller still holds included (clearChildren frees the children
  // only).
  void freeAllNodes();

  // Factory operations; each returns a detached node owned by this document.
  TdomElement* createElement(const std::u16string& tagName);
  // createElement for an element that is about to get attributes: the
  // element comes with its attribute map, saving an allocation.
  TdomElement* createElementWithAttributes(const std::u16string& tagName);
  TdomElement* createElementNS(const std::u16string& namespaceURI,
                               const std::u16string& qualifiedName);
  TdomAttr* createAttribute(const std::u16string& name);
  TdomAttr* createAttributeNS(const std::u16string& namespaceURI,
                              const std::u16string& qualifiedName);
  TdomText* createTextNode(const std::u16string& data);
  TdomComment* createComment(const std::u16string& data);
  TdomCDATASection* createCDATASection(const std::u16string& data);
  TdomProcessingInstruction* createProcessingInstruction(const std::u16string& target,
                                                         const std::u16string& data);
  TdomEntityReference* createEntityReference(const std::u16string& name);
  TdomDocumentFragment* createDocumentFragment();
  TdomEntity* createEntity(const std::u16string& name, const std::u16string& publicId,
                           const std::u16string& systemId, const std::u16string& notationName);
  TdomNotation* createNotation(const std::u16string& name, const std::u16string& publicId,
                               const std::u16string& systemId);
  TdomDocumentTypeDecl* createDocumentTypeDeclaration(const std::u16string& name,
                                                      const std::u16string& publicId,
                                                      const std::u16string& systemId,
                                                      const std::u16string& internalSubset);

  TdomElement* initDocumentElement(const std::u16string& tagName);
  TdomElement* initDocumentElementNS(const std::u16string& namespaceURI,
                                     const std::u16string& qualifiedName);
  // A detached copy owned by this document.
  TdomNode* importNode(TdomNode* node, bool deep);
  // Frees a detached node with its subtree and attributes; node becomes none.
  void freeTreeNode(TdomNode*& node);
  template <class T>
  void freeTreeNode(T*& node) {
    TdomNode* n = node;
    freeTreeNode(n);
    node = nullptr;
  }
  void freeTreeWalker(TdomTreeWalker*& walker);
  TdomElement* getElementById(std::u16string_view id) const;
  TdomElementsNodeList* getElementsByTagName(std::u16string_view name);
  TdomElementsNodeListNS* getElementsByTagNameNS(std::u16string_view namespaceURI,
                                                 std::u16string_view localName);
  TdomNodeIterator* createNodeIterator(TdomNode* root, TdomWhatToShow whatToShow,
                                       TdomNodeFilter* filter, bool expandEntityReferences);
  TdomTreeWalker* createTreeWalker(TdomNode* root, TdomWhatToShow whatToShow,
                                   TdomNodeFilter* filter, bool expandEntityReferences);
  void freeDetachedIterators();
  // Without a schema (no implementation) neither succeeds.
  bool prepareSchema();
  bool validateDocument(TdomResolveMode mode);

  // Makes a plain element or attribute of this document the node that
  // createElementNS or createAttributeNS would have made with namespaceURI
  // and the same qualified name (an attribute becomes specified): how a
  // valid tree turns namespace-aware in place instead of being copied. The
  // caller has checked the name against namespaceURI.
  void makeNamespaceAware(TdomNode& node, const std::u16string& namespaceURI);
  // The same with the record namespaceAwareName answered for the node's
  // name and the namespace URI: a caller converting many nodes of one name
  // looks the record up once. awareName must come from namespaceAwareName
  // of this document; only its namespace URI counts, so a record made for
  // another name is looked up again from the node's name.
  void makeNamespaceAware(TdomNode& node, const TdomQualifiedName* awareName);
  // The namespace-aware record of name's qualified name with namespaceURI;
  // name is the record of one of this document's nodes.
  const TdomQualifiedName* namespaceAwareName(const TdomQualifiedName* name,
                                              std::u16string_view namespaceURI);
  // Forgets what validation left in the document, the ID table and the
  // schema models, as a document built afresh has neither.
  void dropValidationState();
  // Bookkeeping for the node classes.
  const TdomQualifiedName* internName(bool namespaceAware, std::u16string_view namespaceURI,
                                      std::u16string_view qualifiedName);
  // MatchesQName of a node's qualified name (qualifiedNameRecord() of an
  // element or attribute), worked out once per distinct name.
  static bool matchesQName(const TdomQualifiedName* name);
  // The name records interned so far, for a caller that matches a name
  // test against each once instead of at every node (index < count).
  std::size_t nameRecordCount() const;
  const TdomQualifiedName* nameRecord(std::size_t index) const;
  // Raised on every change of tree shape or names; cached lists compare it.
  uint64_t structureVersion() const { return FStructureVersion; }
  // Bytes the arena holds for nodes (for measurements).
  size_t arenaBytes() const;

 private:
  friend class TdomNode;
  friend class TDomImplementation;
  friend class TdomCharacterData;
  friend class TdomProcessingInstruction;
  friend class TdomElement;

  // A qualified name split for the namespace-aware factories, as views into
  // it; raises as they do for a name that is no QName.
  static void splitForNS(std::u16string_view qualifiedName, std::u16string_view& prefix,
                         std::u16string_view& localName);
  // createAttributeNS after its checks have passed.
  TdomAttr* newAttributeNS(const std::u16string& namespaceURI, std::u16string_view qualifiedName,
                           const std::u16string& text);
  // The maps of elements that were made without one.
  TdomNamedNodeMap* attributeMapOf(const TdomElement* element);
  TdomNamedNodeMap* keepAttributeMap(const TdomElement* element,
                                     std::unique_ptr<TdomNamedNodeMap> map);
  void dropAttributeMap(const TdomElement* element);
  static bool holdsNothingToFree(const TdomNode& node);
  // createAttribute with the attribute's text.
  TdomAttr* newAttribute(const std::u16string& name, const std::u16string& text);
  // A node's text kept by this document until its nodes are freed; with
  // lookAtWhiteSpace, whether it is all white space is noted.
  TdomStoredText storeText(std::u16string_view text, bool lookAtWhiteSpace);
  // Appends more to a text this document stored last, where it stands;
  // false when the text is elsewhere.
  bool extendText(TdomStoredText& text, std::u16string_view more);

  // The plain record of name, which must be a Name (EInvalid_Character_Err
  // otherwise); checked only the first time the document meets it.
  const TdomQualifiedName* checkedName(std::u16string_view name) {
    if (!name.empty()) {
      const TdomQualifiedName* recent = FRecentNames[recentSlot(name)];
      if (recent && domSameUnits(recent->qualifiedName, name)) return recent;
    }
    return checkedNameSlow(name);
  }
  const TdomQualifiedName* checkedNameSlow(std::u16string_view name);
  static std::size_t recentSlot(std::u16string_view name) {
    const std::size_t n = name.size();
    return n == 0 ? 0 : (n * 7 + name[n / 2] * 3 + name[n - 1]) % kRecentNames;
  }
  // What an attribute of that name is; name comes from internName.
  static TdomAttrKind attrKindOf(const TdomQualifiedName* name);
  // The plain record of a node makeNamespaceAware may convert: an element or
  // attribute of this document; raises EWrong_Document_Err or
  // ENot_Supported_Err otherwise.
  const TdomQualifiedName* convertibleNameOf(const TdomNode& node) const;
  // makeNamespaceAware once the node's new record is known.
  void takeNamespaceAwareName(TdomNode& node, const TdomQualifiedName* awareName);

  TdomDocument(TDomImplementation* implementation, TdomDocumentType* doctype);

  template <class T, class... Args>
  T* newNode(Args&&... args);
  void destroyNode(TdomNode* node);
  // The live element lists of one of this document's elements.
  TdomElementListCache& elementListsOf(const TdomElement* element);
  void forgetId(TdomAttr* attr);
  // Destroys every node of the arena at once.
  void destroyArenaNodes();
  void nodeRemoving(TdomNode* node);
  void changed() { ++FStructureVersion; }
  // The document whose tree holds n, or none.
  TdomDocument* treeDocumentOf(const TdomNode* n) const;
  bool notificationWanted() const;
  void doAttrModified(TdomElement* element, TdomAttrChange change, TdomAttr* attr);
  void doCharacterDataModified(TdomNode* node);
  void doNodeInserted(TdomNode* node);
  void doNodeRemoved(TdomNode* node);
  // What replaceChild refuses for an element taking oldChild's place.
  void checkReplacingElement(const TdomNode* element, const TdomNode* oldChild) const;

  std::unique_ptr<TdomDocumentSchema> FSchema;
  std::u16string FDocumentURI;
  std::unique_ptr<TdomNodeArena> FArena;
  // The units of the nodes' texts.
  std::unique_ptr<TdomTextArena> FTexts;
  std::vector<std::unique_ptr<TdomNodeIterator>> FIterators;
  std::vector<std::unique_ptr<TdomTreeWalker>> FTreeWalkers;
  std::unique_ptr<TdomElementListCache> FElementLists;
  // Those of elements, kept here rather than in every element since few
  // elements are ever asked for lists.
  std::unordered_map<const TdomNode*, std::unique_ptr<TdomElementListCache>> FElementListsByElement;
  TdomDocumentType* FDoctype;
  TDomImplementation* FImplementation;
  std::u16string FXmlEncoding;
  std::unique_ptr<TdomWideStringList> FIdTable;
  bool FModified = false;
  TdomStandalone FXmlStandalone = STANDALONE_UNSPECIFIED;
  std::u16string FSystemId;
  std::u16string FXmlVersion;
  uint64_t FStructureVersion = 0;
  // The answer of the last treeDocumentOf, so that building a tree node by
  // node does not climb to its root for every notification.
  mutable const TdomNode* FMemoNode = nullptr;
  mutable TdomDocument* FMemoResult = nullptr;
  mutable uint64_t FMemoVersion = 0;
  const TdomNode* FLastLinked = nullptr;
  uint64_t FLastLinkVersion = 0;
  struct NameTable;
  std::unique_ptr<NameTable> FNames;
  // The checked plain records met last, by a few code units and the length
  // of the name: a builder asks for the same few names over and over, and
  // one compare finds them without hashing or a call.
  static constexpr std::size_t kRecentNames = 64;
  std::array<const TdomQualifiedName*, kRecentNames> FRecentNames{};
  // The childNodes() lists of this document and its nodes, by node.
  std::unordered_map<const TdomNode*, std::unique_ptr<TdomNodeList>> FChildLists;
  // The attribute maps made on first use (an element made with its map
  // holds it), by element, and the one asked for last.
  std::unordered_map<const TdomElement*, std::unique_ptr<TdomNamedNodeMap>> FAttributeMaps;
  const TdomElement* FLastMapOwner = nullptr;
  TdomNamedNodeMap* FLastMap = nullptr;
};
