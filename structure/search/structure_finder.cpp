#include "structure/search/structure_finder.h"

#include <algorithm>

#include "structure/model/structure_item.h"
#include "structure/model/structure_model.h"

TVekStructureFinder::TVekStructureFinder() = default;
TVekStructureFinder::~TVekStructureFinder() = default;

void TVekStructureFinder::DoMatchesChanged() {
  if (OnMatchesChanged) OnMatchesChanged(this);
}

void TVekStructureFinder::SetModels(const std::vector<TVekStructureModel*>& models) {
  std::vector<std::unique_ptr<TVekStructureIndex>> indexes;
  for (TVekStructureModel* model : models) {
    auto it = std::find_if(FIndexes.begin(), FIndexes.end(), [&](const auto& index) {
      return index && index->Model() && index->Model() == model;
    });
    if (it != FIndexes.end()) {
      indexes.push_back(std::move(*it));
    } else {
      indexes.push_back(std::make_unique<TVekStructureIndex>(model));
      indexes.back()->OnChanged = [this](TVekStructureIndex*) { Refresh(); };
    }
  }
  FIndexes = std::move(indexes);  // indexes of models no longer listed (or gone) go here
  Refresh();
}

void TVekStructureFinder::AddModel(TVekStructureModel* model) {
  std::vector<TVekStructureModel*> models = Models();
  if (std::find(models.begin(), models.end(), model) != models.end()) return;
  models.push_back(model);
  SetModels(models);
}

void TVekStructureFinder::RemoveModel(TVekStructureModel* model) {
  std::vector<TVekStructureModel*> models = Models();
  models.erase(std::remove(models.begin(), models.end(), model), models.end());
  SetModels(models);
}

std::vector<TVekStructureModel*> TVekStructureFinder::Models() const {
  std::vector<TVekStructureModel*> models;
  for (const auto& index : FIndexes)
    if (index->Model()) models.push_back(index->Model());
  return models;
}

void TVekStructureFinder::SetQuery(const TVekSearchQuery& query) {
  FQuery = query;
  FCurrent = -1;
  FWaitingModel = nullptr;
  FWaitingItem = nullptr;
  Refresh();
  FCurrent = -1;
}

void TVekStructureFinder::SetPrepareInParts(bool on) {
  FInParts = on;
  if (!on && FWaiting) Refresh();
}

bool TVekStructureFinder::Ready() const {
  return std::all_of(FIndexes.begin(), FIndexes.end(),
                     [](const auto& index) { return index->Ready(); });
}

bool TVekStructureFinder::PrepareUntil(std::chrono::steady_clock::time_point deadline) {
  for (const auto& index : FIndexes) {
    if (!index->PrepareUntil(deadline)) return false;
  }
  if (FWaiting) Refresh();
  return true;
}

std::pair<std::size_t, std::size_t> TVekStructureFinder::Progress() const {
  std::size_t done = 0, total = 0;
  for (const auto& index : FIndexes) {
    // An index not started yet counts its model's items as still to do.
    const std::size_t items = index->Ready() || index->ItemTotal() ? index->ItemTotal()
                              : index->Model()
                                  ? static_cast<std::size_t>(index->Model()->ItemCount())
                                  : 0;
    total += items;
    done += index->Ready() ? items : index->LaidOutCount();
  }
  return {done, total};
}

void TVekStructureFinder::Refresh() {
  if (FRefreshing) return;
  FRefreshing = true;
  const TVekFinderMatch* current = CurrentMatch();
  const TVekStructureModel* currentModel = current ? current->Model : FWaitingModel;
  const TVekStructureItem* currentItem = current ? current->Item : FWaitingItem;
  if (FInParts && !FQuery.Empty() && !Ready()) {
    // Waits for the preparation; the matches of before may name items
    // that are gone.
    FWaiting = true;
    FWaitingModel = currentModel;
    FWaitingItem = currentItem;
    FMatches.clear();
    FCurrent = -1;
    FWrapped = false;
    FRefreshing = false;
    DoMatchesChanged();
    return;
  }
  FWaiting = false;
  FWaitingModel = nullptr;
  FWaitingItem = nullptr;
  std::vector<TVekFinderMatch> matches;
  for (std::size_t d = 0; d < FIndexes.size(); ++d) {
    for (TVekStructureItem* item : FIndexes[d]->Find(FQuery))
      matches.push_back(TVekFinderMatch{FIndexes[d]->Model(), static_cast<int>(d), item});
  }
  FMatches = std::move(matches);
  FCurrent = -1;
  for (std::size_t i = 0; currentItem && i < FMatches.size(); ++i) {
    if (FMatches[i].Model == currentModel && FMatches[i].Item == currentItem) {
      FCurrent = static_cast<int>(i);
      break;
    }
  }
  FWrapped = false;
  FRefreshing = false;
  DoMatchesChanged();
}

const TVekFinderMatch* TVekStructureFinder::CurrentMatch() const {
  return FCurrent >= 0 && FCurrent < Count() ? &FMatches[static_cast<std::size_t>(FCurrent)]
                                             : nullptr;
}

std::vector<TVekMatchPlace> TVekStructureFinder::Places(int i) const {
  if (i < 0 || i >= Count()) return {};
  const TVekFinderMatch& match = FMatches[static_cast<std::size_t>(i)];
  return FIndexes[static_cast<std::size_t>(match.Document)]->Places(match.Item, FQuery);
}

bool TVekStructureFinder::SetCurrent(int i) {
  if (i < -1 || i >= Count()) return false;
  FCurrent = i;
  FWrapped = false;
  return true;
}

int TVekStructureFinder::FirstAtOrAfter(const TVekStructureItem* from) {
  long document = -1;
  for (std::size_t d = 0; d < FIndexes.size(); ++d) {
    if (FIndexes[d]->Model() && FIndexes[d]->Model() == from->Model())
      document = static_cast<long>(d);
  }
  TVekStructureIndex* index =
      document >= 0 ? FIndexes[static_cast<std::size_t>(document)].get() : nullptr;
  const long position = index ? index->PositionOf(from) : -1;
  if (position < 0) return -1;
  // Matches run in document order, and within a document in tree order.
  const auto it =
      std::partition_point(FMatches.begin(), FMatches.end(), [&](const TVekFinderMatch& m) {
        if (m.Document != document) return m.Document < document;
        return index->PositionOf(m.Item) < position;
      });
  return static_cast<int>(it - FMatches.begin());
}

const TVekFinderMatch* TVekStructureFinder::Step(int delta, const TVekStructureItem* from) {
  FWrapped = false;
  if (FMatches.empty()) {
    FCurrent = -1;
    return nullptr;
  }
  const int count = Count();
  if (FCurrent < 0) {
    const int at = from ? FirstAtOrAfter(from) : -1;
    if (at < 0) {
      FCurrent = delta > 0 ? 0 : count - 1;
    } else if (delta > 0) {
      FWrapped = at == count;
      FCurrent = at % count;
    } else {
      // The last match at or before from: the one at from, else the one before.
      const bool onIt = at < count && FMatches[static_cast<std::size_t>(at)].Item == from;
      const int before = onIt ? at : at - 1;
      FWrapped = before < 0;
      FCurrent = before < 0 ? count - 1 : before;
    }
  } else {
    const int next = FCurrent + delta;
    FWrapped = next < 0 || next >= count;
    FCurrent = (next + count) % count;
  }
  return CurrentMatch();
}

const TVekFinderMatch* TVekStructureFinder::Next(const TVekStructureItem* from) {
  return Step(1, from);
}
const TVekFinderMatch* TVekStructureFinder::Previous(const TVekStructureItem* from) {
  return Step(-1, from);
}
