#pragma once
// The logic of the find bar, without widgets: the open documents' models in
// page order, each with its index; the present query and its matches over
// all of them; and the current match, which Next and Previous move with
// wrap-around. Edits of any model run the query again.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "structure/search/structure_index.h"

class TVekStructureModel;

struct TVekFinderMatch {
  TVekStructureModel* Model = nullptr;
  int Document = 0;  // the model's position in the finder's list
  TVekStructureItem* Item = nullptr;
};

class TVekStructureFinder {
 public:
  TVekStructureFinder();
  ~TVekStructureFinder();
  TVekStructureFinder(const TVekStructureFinder&) = delete;
  TVekStructureFinder& operator=(const TVekStructureFinder&) = delete;

  // The models to search, in page order. Models already known keep their
  // index. A model that is destroyed drops out of the matches at once and
  // out of Models() at the next change of the list.
  void SetModels(const std::vector<TVekStructureModel*>& models);
  void AddModel(TVekStructureModel* model);
  void RemoveModel(TVekStructureModel* model);
  std::vector<TVekStructureModel*> Models() const;

  // Preparing in parts: the indexes are prepared through PrepareUntil, a
  // part at a time, and a query asked before they are all ready waits
  // (Waiting(), no matches) and runs when PrepareUntil finishes them. Off
  // (the default), a query prepares what it needs at once.
  void SetPrepareInParts(bool on);
  bool PrepareInParts() const { return FInParts; }
  // Every index prepared: a query runs at once.
  bool Ready() const;
  bool Waiting() const { return FWaiting; }
  // Prepares until the deadline; answers Ready(). When it gets ready, a
  // waiting query runs (OnMatchesChanged tells).
  bool PrepareUntil(std::chrono::steady_clock::time_point deadline);
  // Items laid out so far over all indexes, and the items there are.
  std::pair<std::size_t, std::size_t> Progress() const;

  const TVekSearchQuery& Query() const { return FQuery; }
  // Runs the query; the current match becomes none.
  void SetQuery(const TVekSearchQuery& query);
  // Runs the present query again (it also runs after every edit); the
  // current match stays when its item still matches.
  void Refresh();

  const std::vector<TVekFinderMatch>& Matches() const { return FMatches; }
  int Count() const { return static_cast<int>(FMatches.size()); }
  // The current match's position, or -1.
  int Current() const { return FCurrent; }
  const TVekFinderMatch* CurrentMatch() const;
  // Where match i answers the query (worked out when asked, as a result
  // list asks only for the rows it shows).
  std::vector<TVekMatchPlace> Places(int i) const;
  // Makes match i current (-1 for none); false when i is out of range.
  bool SetCurrent(int i);
  // Moves to the next / previous match, going round at the ends, and
  // answers it. From none, Next takes the first match at or after from (an
  // item of one of the models: where the user stands) and Previous the last
  // one at or before it; without from, the first and the last match.
  // Wrapped() tells whether the move went round. None without matches.
  const TVekFinderMatch* Next(const TVekStructureItem* from = nullptr);
  const TVekFinderMatch* Previous(const TVekStructureItem* from = nullptr);
  bool Wrapped() const { return FWrapped; }

  // Fired when the matches changed (a new query, an edit, a model taken in
  // or out); not when only the current match moves.
  std::function<void(TVekStructureFinder* Sender)> OnMatchesChanged;
  void DoMatchesChanged();

 private:
  const TVekFinderMatch* Step(int delta, const TVekStructureItem* from);
  // The first match at or after from, or Count() when none is.
  int FirstAtOrAfter(const TVekStructureItem* from);

  std::vector<std::unique_ptr<TVekStructureIndex>> FIndexes;
  TVekSearchQuery FQuery;
  std::vector<TVekFinderMatch> FMatches;
  int FCurrent = -1;
  bool FWrapped = false;
  bool FRefreshing = false;
  bool FInParts = false;
  bool FWaiting = false;
  // The current match when a query began to wait: it stays current if it
  // still matches once the query runs.
  const TVekStructureModel* FWaitingModel = nullptr;
  const TVekStructureItem* FWaitingItem = nullptr;
};
