#pragma once
// The searchable items of one open structure model, folded and parsed once
// and kept in step with the model's edits: an edit forgets only the items
// it touched, which are prepared again when a search next reaches them, so
// no edit rebuilds the whole index.

#include <functional>
#include <unordered_map>
#include <vector>

#include "structure/model/structure_observer.h"
#include "structure/search/search_query.h"

class TVekStructureItem;
class TVekStructureModel;

struct TVekStructureMatch {
  TVekStructureItem* Item = nullptr;
  std::vector<TVekMatchPlace> Places;
};

class TVekStructureIndex : public TVekStructureObserver {
 public:
  // Watches model until the index goes; the model must outlive the index.
  explicit TVekStructureIndex(TVekStructureModel* model);
  ~TVekStructureIndex() override;
  TVekStructureIndex(const TVekStructureIndex&) = delete;
  TVekStructureIndex& operator=(const TVekStructureIndex&) = delete;

  TVekStructureModel* Model() const { return FModel; }

  // The items answering the query, in tree order (pre-order).
  std::vector<TVekStructureMatch> Find(const TVekSearchQuery& query);
  // The prepared content of an attached item of the model.
  const TVekPreparedItem& Prepared(const TVekStructureItem* item);
  // Prepares every item now (so the first search is as fast as the next).
  void PrepareAll();
  // How many items are prepared at present.
  std::size_t PreparedCount() const { return FItems.size(); }

  // Fired after every change of the model's items (not for focus changes).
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

 private:
  struct TEntry {
    const TdomElement* Element;  // the element it was prepared from
    TVekPreparedItem Prepared;
  };
  void ForgetSubtree(const TVekStructureItem* item);

  TVekStructureModel* FModel;
  std::unordered_map<const TVekStructureItem*, TEntry> FItems;
};

// The captions from the top-level item down to item, joined by separator.
std::u16string VekStructureCaptionPath(const TVekStructureItem* item,
                                       std::u16string_view separator = u" > ");
