#pragma once
// The items of one structure document read straight from its DOM, for
// searches over files that are not open in the workbench (vekcorpus).
// Items are found as the structure model finds them: vek:item elements at
// any depth, each the child of the nearest preceding item among the
// siblings of its ancestors, which for valid documents is the item whose
// vek:list holds it.

#include <cstddef>
#include <string>
#include <vector>

#include "structure/search/search_query.h"

class TdomDocument;
class TdomElement;

struct TVekItemMatch {
  std::size_t Item = 0;  // the item's index in document order
  std::vector<TVekMatchPlace> Places;
};

class TVekDocumentItems {
 public:
  explicit TVekDocumentItems(const TdomDocument& document);

  std::size_t Count() const { return FItems.size(); }
  const TVekPreparedItem& Item(std::size_t index) const { return FItems[index].Prepared; }
  const TdomElement* Element(std::size_t index) const { return FItems[index].Element; }
  // The parent item's index, or -1 for a top-level item.
  long Parent(std::size_t index) const { return FItems[index].Parent; }
  // The captions from the top-level item down to this one.
  std::u16string CaptionPath(std::size_t index, std::u16string_view separator = u" > ") const;

  // The items answering the query, in document order.
  std::vector<TVekItemMatch> Find(const TVekSearchQuery& query) const;

 private:
  struct TEntry {
    const TdomElement* Element;
    long Parent;
    TVekPreparedItem Prepared;
  };
  std::vector<TEntry> FItems;
};

// Joins captions top down with the separator; empty captions show as "(untitled)".
std::u16string VekJoinCaptionPath(const std::vector<const std::u16string*>& captionsTopDown,
                                  std::u16string_view separator);
