#include "structure/search/structure_index.h"

#include <algorithm>

#include "structure/model/structure_item.h"
#include "structure/model/structure_model.h"
#include "structure/search/document_items.h"
#include "xml/dom/element.h"

TVekStructureIndex::TVekStructureIndex(TVekStructureModel* model) : FModel(model) {
  FModel->AddObserver(this);
}

TVekStructureIndex::~TVekStructureIndex() { FModel->RemoveObserver(this); }

void TVekStructureIndex::DoChanged() {
  if (OnChanged) OnChanged(this);
}

const TVekPreparedItem& TVekStructureIndex::Prepared(const TVekStructureItem* item) {
  auto it = FItems.find(item);
  if (it != FItems.end() && it->second.Element == item->Element()) return it->second.Prepared;
  TVekSearchItem content;
  if (const TdomElement* element = item->Element()) content = VekReadSearchItem(*element);
  TEntry entry{item->Element(), VekPrepareSearchItem(std::move(content))};
  if (it != FItems.end()) {
    it->second = std::move(entry);
    return it->second.Prepared;
  }
  return FItems.emplace(item, std::move(entry)).first->second.Prepared;
}

void TVekStructureIndex::PrepareAll() {
  for (const TVekStructureItem* item = FModel->FirstItem(); item;
       item = TVekStructureModel::NextItem(item))
    Prepared(item);
}

std::vector<TVekStructureMatch> TVekStructureIndex::Find(const TVekSearchQuery& query) {
  std::vector<TVekStructureMatch> matches;
  if (query.Empty()) return matches;
  for (TVekStructureItem* item = FModel->FirstItem(); item;
       item = TVekStructureModel::NextItem(item)) {
    const TVekPreparedItem& prepared = Prepared(item);
    if (VekItemMatches(prepared, query))
      matches.push_back(TVekStructureMatch{item, VekMatchItem(prepared, query)});
  }
  return matches;
}

void TVekStructureIndex::ForgetSubtree(const TVekStructureItem* item) {
  // The removed items stay alive in the undo history and may come back; but
  // once freed their addresses can be reused, so they are forgotten now.
  std::vector<const TVekStructureItem*> stack{item};
  while (!stack.empty()) {
    const TVekStructureItem* i = stack.back();
    stack.pop_back();
    FItems.erase(i);
    for (int c = 0; c < i->ChildCount(); ++c) stack.push_back(i->Child(c));
  }
}

void TVekStructureIndex::ModelAboutToBeReset(TVekStructureModel&) { FItems.clear(); }
void TVekStructureIndex::ModelReset(TVekStructureModel&) {
  FItems.clear();
  DoChanged();
}
void TVekStructureIndex::ItemInserted(TVekStructureModel&, TVekStructureItem*) { DoChanged(); }
void TVekStructureIndex::ItemAboutToBeRemoved(TVekStructureModel&, TVekStructureItem* item) {
  ForgetSubtree(item);
}
void TVekStructureIndex::ItemRemoved(TVekStructureModel&, TVekStructureItem*, int) { DoChanged(); }
void TVekStructureIndex::ItemMoved(TVekStructureModel&, TVekStructureItem*) { DoChanged(); }
void TVekStructureIndex::ItemReplaced(TVekStructureModel&, TVekStructureItem* item, TdomElement*) {
  FItems.erase(item);
  DoChanged();
}

std::u16string VekStructureCaptionPath(const TVekStructureItem* item,
                                       std::u16string_view separator) {
  std::vector<std::u16string> captions;
  for (const TVekStructureItem* i = item; i && !i->IsRoot(); i = i->Parent())
    captions.push_back(i->Caption());
  std::vector<const std::u16string*> topDown;
  for (auto it = captions.rbegin(); it != captions.rend(); ++it) topDown.push_back(&*it);
  return VekJoinCaptionPath(topDown, separator);
}
