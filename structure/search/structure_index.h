#pragma once
// The searchable items of one open structure model, folded and parsed once
// and kept in step with the model's edits: an edit forgets only the items
// it touched, which are prepared again when a search next needs them, so no
// edit rebuilds the index. A search runs over a flat list of the items in
// tree order with their signatures side by side; the list is laid anew
// (from the prepared items) after a change of the tree.

#include <chrono>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "structure/model/structure_observer.h"
#include "structure/search/search_query.h"

class TVekStructureItem;
class TVekStructureModel;

class TVekStructureIndex : public TVekStructureObserver {
 public:
  // Watches model until the index or the model goes; an index whose model
  // went finds nothing and answers no Model().
  explicit TVekStructureIndex(TVekStructureModel* model);
  ~TVekStructureIndex() override;
  TVekStructureIndex(const TVekStructureIndex&) = delete;
  TVekStructureIndex& operator=(const TVekStructureIndex&) = delete;

  TVekStructureModel* Model() const { return FModel; }

  // The items answering the query, in tree order (pre-order).
  std::vector<TVekStructureItem*> Find(const TVekSearchQuery& query);
  // Where an item of the model answers the query.
  std::vector<TVekMatchPlace> Places(const TVekStructureItem* item, const TVekSearchQuery& query);
  // The prepared content of an attached item of the model, made afresh (the
  // index keeps only what its searches read).
  TVekPreparedItem Prepared(const TVekStructureItem* item) const;
  // An attached item's place in tree order (pre-order, from 0); -1 for
  // an item the model does not show.
  long PositionOf(const TVekStructureItem* item);
  // Prepares every item now (what the first search does).
  void PrepareAll();
  // Goes on preparing until the deadline and answers Ready(): a part at a
  // time, so that an interface can prepare between its events. An edit in
  // between makes it start over (the items already prepared stay).
  bool PrepareUntil(std::chrono::steady_clock::time_point deadline);
  // Whether every item is prepared and laid out: a search then only reads.
  bool Ready() const { return FLaidOut || !FModel; }
  // How many items are prepared at present.
  std::size_t PreparedCount() const { return FItems.size(); }
  // Of the preparation under way: items laid out so far, and how many there
  // are (both 0 before it starts).
  std::size_t LaidOutCount() const { return FLayingOut || FLaidOut ? FOrder.size() : 0; }
  std::size_t ItemTotal() const { return FLayingOut || FLaidOut ? FTotal : 0; }

  // Fired after every change of the model's items (not for focus changes)
  // and when the model goes.
  std::function<void(TVekStructureIndex* Sender)> OnChanged;
  void DoChanged();

  // TVekStructureObserver
  void ModelAboutToBeReset(TVekStructureModel&) override;
  void ModelReset(TVekStructureModel&) override;
  void ItemInserted(TVekStructureModel&, TVekStructureItem* item) override;
  void ItemAboutToBeRemoved(TVekStructureModel&, TVekStructureItem* item) override;
  void ItemRemoved(TVekStructureModel&, TVekStructureItem* parent, int row) override;
  void ItemMoved(TVekStructureModel&, TVekStructureItem* item) override;
  void ItemReplaced(TVekStructureModel&, TVekStructureItem* item, TdomElement* oldElement) override;
  void ModelDestroyed(TVekStructureModel&) override;

 private:
  struct TEntry {
    const TdomElement* Element;  // the element it was prepared from
    // The item prepared, less its caption, paragraphs, folded texts and
    // transliterations: its URNs, their parse and the signatures stay, all
    // that cites queries and the layout read.
    TVekPreparedItem Prepared;
    // The folded texts one after the other, each closed by U+0001, and the
    // same transliterated in UTF-8, empty when no text holds Greek.
    std::u16string Text;
    std::string Latin;
  };
  TEntry& EntryOf(const TVekStructureItem* item);
  void ForgetSubtree(const TVekStructureItem* item);
  void LayOut();
  // Adds an item to the laid-out arrays.
  void Append(TVekStructureItem* item);
  // Forgets the laid-out arrays (the prepared items stay).
  void ClearLayout();
  // The tree changed: the layout, done or under way, starts over.
  void Invalidate();
  // Item i of the laid-out list was edited: prepares it again and puts its
  // new texts in place of the old.
  void Patch(std::size_t i);

  TVekStructureModel* FModel;
  // Entries stay where they are in the map until erased, so the flat list
  // can point at them.
  std::unordered_map<const TVekStructureItem*, TEntry> FItems;
  bool FLaidOut = false;
  // A layout under way: the next item to add, and the count of all items.
  bool FLayingOut = false;
  TVekStructureItem* FCursor = nullptr;
  std::size_t FTotal = 0;
  std::vector<TVekStructureItem*> FOrder;
  std::vector<const TEntry*> FEntries;
  std::vector<TVekTextSignature> FSignatures;
  // The folded texts of all items, one after the other, each text closed by
  // U+0001 (a character no XML text holds); item i's run starts at
  // FStarts[i], and FStarts has one more entry for the end.
  std::u16string FText;
  std::vector<std::size_t> FStarts;
  // The same for the transliterated texts, which queries in Latin letters
  // search; in UTF-8, as they are mostly ASCII (half the bytes to scan).
  std::vector<TVekTextSignature> FLatinSignatures;
  std::string FLatinText;
  std::vector<std::size_t> FLatinStarts;
  // Every CTS URN as (work key, item): cites queries look only at the items
  // of the asked work.
  std::vector<std::pair<std::uint64_t, std::size_t>> FWorks;
  // Item to place in FOrder, built when first asked after a layout.
  std::unordered_map<const TVekStructureItem*, std::size_t> FPositions;
};

// The captions from the top-level item down to item, joined by separator.
std::u16string VekStructureCaptionPath(const TVekStructureItem* item,
                                       std::u16string_view separator = u" > ");
