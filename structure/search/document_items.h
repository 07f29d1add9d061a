#pragma once
// The items of one structure document read straight from its DOM, for
// searches and outlines of files that are not open in the workbench
// (vekcorpus). Items are found as the structure model finds them: vek:item
// elements at any depth, each the child of the nearest preceding item among
// the siblings of its ancestors, which for valid documents is the item whose
// vek:list holds it. Document order is then the item tree's pre-order.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "structure/search/search_query.h"
#include "xml/core/namespaces.h"

class TdomDocument;
class TdomAttr;
class TdomElement;
class TdomNode;

// Whether a node is a vocabulary element of a given local name, answered
// quickly for a document's many elements: they share their name strings, so
// a namespace string once found to be the vocabulary's is known by its
// address after that. For one unchanged document.
class TVekNameTest {
 public:
  explicit TVekNameTest(std::u16string_view namespaceURI = VEK_NAMESPACE)
      : FNamespace(namespaceURI) {}
  // An element of the namespace with this local name.
  bool Is(const TdomNode* node, std::u16string_view localName);
  // Any node (an attribute, say) of the namespace with this local name.
  bool Named(const TdomNode* node, std::u16string_view localName);

 private:
  std::u16string_view FNamespace;
  const std::u16string* FKnown[8] = {};
  std::size_t FNext = 0;
};

// A walk over the item elements of a document in document order, without
// recursion and without keeping anything per item.
class TVekItemWalk {
 public:
  explicit TVekItemWalk(const TdomDocument& document);
  // The next item element, or none at the end.
  const TdomElement* Next();
  // Of the item Next answered last: its number in the walk (from 0), its
  // parent's number (-1 for a top-level item) and its level (0 for a
  // top-level item).
  long Index() const { return FIndex; }
  long Parent() const { return FParent; }
  int Level() const { return FLevel; }

 private:
  // A list of siblings still to take; the item their items become children
  // of, and the item nodes below them hang from (the last item taken among
  // them), each with its level.
  struct TFrame {
    const TdomNode* Next;
    long Parent;
    int ParentLevel;
    long Current;
    int CurrentLevel;
  };
  std::vector<TFrame> FStack;
  TVekNameTest FNames;
  long FIndex = -1;
  long FParent = -1;
  int FLevel = 0;
};

struct TVekItemMatch {
  std::size_t Item = 0;  // the item's index in document order
  std::vector<TVekMatchPlace> Places;
};

// The item elements and their nesting; the texts are read from the
// document when asked for, so a search keeps one item's texts at a time.
class TVekDocumentItems {
 public:
  explicit TVekDocumentItems(const TdomDocument& document);

  std::size_t Count() const { return FItems.size(); }
  const TdomElement* Element(std::size_t index) const { return FItems[index].Element; }
  // The item's texts, read from its element.
  TVekSearchItem Content(std::size_t index) const;
  std::u16string Caption(std::size_t index) const;
  // The parent item's index, or -1 for a top-level item.
  long Parent(std::size_t index) const { return FItems[index].Parent; }
  // The captions from the top-level item down to this one.
  std::u16string CaptionPath(std::size_t index, std::u16string_view separator = u" > ") const;

  // The items answering the query, in document order.
  std::vector<TVekItemMatch> Find(const TVekSearchQuery& query) const;
  // The same, handed to found one at a time with the item's texts.
  void Find(const TVekSearchQuery& query,
            const std::function<void(const TVekItemMatch&, const TVekSearchItem&)>& found) const;

 private:
  struct TEntry {
    const TdomElement* Element;
    long Parent;
  };
  // Whether item i answers a text query, read and folded text by text into
  // reused buffers.
  bool TextMatches(std::size_t i, const TVekTextQuery& query) const;

  std::vector<TEntry> FItems;
  mutable TVekNameTest FNames;
  mutable std::u16string FScratch, FFolded;
};

// Joins captions top down with the separator; empty captions show as "(untitled)".
std::u16string VekJoinCaptionPath(const std::vector<const std::u16string*>& captionsTopDown,
                                  std::u16string_view separator);
