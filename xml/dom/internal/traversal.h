#pragma once
// Node iterators and tree walkers over a subtree. whatToShow holds bit n for
// node type n; a missing filter accepts every node it is shown.

#include <cstdint>

#include "xml/dom/node.h"

using TdomWhatToShow = uint16_t;
inline constexpr TdomWhatToShow SHOW_ALL = 0xFFFF;
inline constexpr TdomWhatToShow SHOW_ELEMENT = 1u << ELEMENT_NODE;
inline constexpr TdomWhatToShow SHOW_ATTRIBUTE = 1u << ATTRIBUTE_NODE;
inline constexpr TdomWhatToShow SHOW_TEXT = 1u << TEXT_NODE;
inline constexpr TdomWhatToShow SHOW_CDATA_SECTION = 1u << CDATA_SECTION_NODE;
inline constexpr TdomWhatToShow SHOW_ENTITY_REFERENCE = 1u << ENTITY_REFERENCE_NODE;
inline constexpr TdomWhatToShow SHOW_ENTITY = 1u << ENTITY_NODE;
inline constexpr TdomWhatToShow SHOW_PROCESSING_INSTRUCTION = 1u << PROCESSING_INSTRUCTION_NODE;
inline constexpr TdomWhatToShow SHOW_COMMENT = 1u << COMMENT_NODE;
inline constexpr TdomWhatToShow SHOW_DOCUMENT = 1u << DOCUMENT_NODE;
inline constexpr TdomWhatToShow SHOW_DOCUMENT_TYPE = 1u << DOCUMENT_TYPE_NODE;
inline constexpr TdomWhatToShow SHOW_DOCUMENT_FRAGMENT = 1u << DOCUMENT_FRAGMENT_NODE;
inline constexpr TdomWhatToShow SHOW_NOTATION = 1u << NOTATION_NODE;
inline constexpr TdomWhatToShow SHOW_DOCTYPE_DECLARATION = 1u << DOCTYPE_DECLARATION_NODE;

enum TdomFilterResult : uint8_t { FILTER_ACCEPT = 0, FILTER_REJECT = 1, FILTER_SKIP = 2 };

class TdomNodeFilter {
 public:
  virtual ~TdomNodeFilter() = default;
  virtual TdomFilterResult acceptNode(TdomNode* node) = 0;
};

class TdomNodeIterator {
 public:
  TdomNode* root() const { return FRoot; }
  TdomWhatToShow whatToShow() const { return FWhatToShow; }
  TdomNodeFilter* filter() const { return FFilter; }
  bool expandEntityReferences() const { return FExpandEntityReferences; }
  TdomNode* referenceNode() const { return FReferenceNode; }
  bool pointerBeforeReferenceNode() const { return FBeforeReference; }
  bool isDetached() const { return FDetached; }

  TdomNode* nextNode();
  TdomNode* previousNode();
  void detach();

 private:
  friend class TdomDocument;
  TdomNodeIterator(TdomNode* root, TdomWhatToShow whatToShow, TdomNodeFilter* filter,
                   bool expandEntityReferences);
  TdomFilterResult acceptNode(TdomNode* node) const;
  // Keeps the reference node valid when node is about to leave the tree.
  void handleNodeRemoval(TdomNode* node);

  TdomNode* FRoot;
  TdomWhatToShow FWhatToShow;
  TdomNodeFilter* FFilter;
  bool FExpandEntityReferences;
  TdomNode* FReferenceNode;
  bool FBeforeReference = true;
  bool FDetached = false;
};

class TdomTreeWalker {
 public:
  TdomNode* root() const { return FRoot; }
  void setRoot(TdomNode* node);
  TdomNode* currentNode() const { return FCurrentNode; }
  void setCurrentNode(TdomNode* node);
  TdomWhatToShow whatToShow() const { return FWhatToShow; }
  void setWhatToShow(TdomWhatToShow value) { FWhatToShow = value; }
  TdomNodeFilter* filter() const { return FFilter; }
  void setFilter(TdomNodeFilter* value) { FFilter = value; }
  bool expandEntityReferences() const { return FExpandEntityReferences; }
  void setExpandEntityReferences(bool value) { FExpandEntityReferences = value; }

  // Each moves the current node when it finds one and returns it; otherwise
  // returns none and leaves the current node.
  TdomNode* parentNode();
  TdomNode* firstChild();
  TdomNode* lastChild();
  TdomNode* previousSibling();
  TdomNode* nextSibling();
  TdomNode* previousNode();
  TdomNode* nextNode();

 private:
  friend class TdomDocument;
  TdomTreeWalker(TdomNode* root, TdomWhatToShow whatToShow, TdomNodeFilter* filter,
                 bool expandEntityReferences);
  TdomFilterResult acceptNode(TdomNode* node) const;
  // The children a walker enters; entity references only when expanding.
  TdomNode* firstChildOf(TdomNode* node) const;
  TdomNode* lastChildOf(TdomNode* node) const;
  TdomNode* traverseChildren(bool first);
  TdomNode* traverseSiblings(bool next);

  TdomNode* FRoot;
  TdomNode* FCurrentNode;
  TdomWhatToShow FWhatToShow;
  TdomNodeFilter* FFilter;
  bool FExpandEntityReferences;
};
