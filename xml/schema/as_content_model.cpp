#include "xml/schema/internal/as_content_model.h"

#include <algorithm>
#include <map>

#include "xml/core/dom_exception.h"
#include "xml/schema/internal/as_declarations.h"

TdomASContentModel::TdomASContentModel(TdomASElementDecl* ownerElementDecl, std::u16string name,
                                       TdomASContentModelType kind)
    : FOwnerElementDecl(ownerElementDecl), FName(std::move(name)), FKind(kind) {
  if (FKind != ctElementName) FName.clear();
}

void TdomASContentModel::changed() {
  if (FOwnerElementDecl) FOwnerElementDecl->contentChanged();
}

void TdomASContentModel::setFrequency(TdomASFrequency frequency) {
  FFrequency = frequency;
  changed();
}

void TdomASContentModel::appendSubModel(TdomASContentModel* model) {
  insertSubModel(model, nullptr);
}

void TdomASContentModel::insertSubModel(TdomASContentModel* model, TdomASContentModel* before) {
  if (!model) throw ENot_Supported_Err();
  // A model of another declaration would be freed by that one while this
  // tree still holds it.
  if (model->FOwnerElementDecl != FOwnerElementDecl) throw EAS_Wrong_Element_Decl_Err();
  if (model->FInUse || model == this) throw EInuse_Err(dom_messages::ContentModelInuse);
  FSubModels.insert(model, before);
  model->FInUse = true;
  changed();
}

void TdomASContentModel::removeSubModel(TdomASContentModel* model) {
  if (!FSubModels.remove(model)) throw ENot_Found_Err();
  model->FInUse = false;
  changed();
}

// ---------------------------------------------------------------------------
// Compilation

namespace {

using TPositions = std::vector<int>;

struct TNodeSets {
  bool nullable = false;
  TPositions first;
  TPositions last;
  int firstSet = -1;  // first, once stored as a shared follow set
};

void addAll(TPositions& to, const TPositions& from) {
  to.insert(to.end(), from.begin(), from.end());
}

void sortUnique(TPositions& set) {
  std::sort(set.begin(), set.end());
  set.erase(std::unique(set.begin(), set.end()), set.end());
}

}  // namespace

// The position automaton of a content model while it is built: each
// element-name model is a position; a post-order walk gives every model its
// nullable flag and first and last positions and fills the follow sets.
struct TdomASContentMatcher::TPositionAutomaton {
  std::vector<int> positionSymbol;
  // A follow set is a list of shared sets: where a loop or a sequence makes
  // a model's first positions follow many positions, the set is stored once
  // and each of them names it, so (a1 | ... | an)* costs n, not n * n.
  std::vector<TPositions> shared;
  std::vector<std::vector<int>> follow;
  // The root model's sets.
  TNodeSets result;

  int sharedFirst(TNodeSets& sets) {
    if (sets.firstSet < 0) {
      sets.firstSet = static_cast<int>(shared.size());
      shared.push_back(sets.first);
    }
    return sets.firstSet;
  }

  // A new position for an element name, with its symbol.
  int addPosition(const std::u16string& name, decltype(TdomASContentMatcher::FSymbols)& symbols) {
    int position = static_cast<int>(positionSymbol.size());
    auto [it, inserted] = symbols.emplace(name, static_cast<int>(symbols.size()));
    positionSymbol.push_back(it->second);
    follow.emplace_back();
    return position;
  }

  struct TFrame {
    const TdomASContentModel* model;
    int next;  // index of the next sub-model to visit
    TNodeSets sets;
    TPositions lastSoFar;  // sequence: last positions of the prefix seen
    bool started = false;
  };

  // The model's frequency applied to its finished sets.
  void applyFrequency(const TdomASContentModel& model, TNodeSets& done) {
    TdomASFrequency frequency = model.frequency();
    if (frequency == frOneOrMore || frequency == frZeroOrMore) {
      int set = sharedFirst(done);
      for (int p : done.last) follow[static_cast<size_t>(p)].push_back(set);
    }
    if (frequency == frOptional || frequency == frZeroOrMore) done.nullable = true;
  }

  // A finished sub-model's sets joined into its parent's.
  void joinIntoParent(TFrame& parent, TNodeSets& done) {
    TNodeSets& sets = parent.sets;
    if (parent.model->contentModelType() == ctChoice) {
      if (!parent.started) sets.nullable = false;
      sets.nullable = sets.nullable || done.nullable;
      addAll(sets.first, done.first);
      addAll(sets.last, done.last);
    } else {  // sequence
      if (!parent.started) {
        sets.nullable = done.nullable;
        sets.first = done.first;
        parent.lastSoFar = done.last;
      } else {
        if (!parent.lastSoFar.empty()) {
          int set = sharedFirst(done);
          for (int p : parent.lastSoFar) follow[static_cast<size_t>(p)].push_back(set);
        }
        if (sets.nullable) addAll(sets.first, done.first);
        sets.nullable = sets.nullable && done.nullable;
        if (done.nullable)
          addAll(parent.lastSoFar, done.last);
        else
          parent.lastSoFar = done.last;
      }
      sets.last = parent.lastSoFar;
    }
    parent.started = true;
  }

  // The post-order walk, without recursion: a model nested thousands of
  // levels deep compiles too.
  void walk(const TdomASContentModel* root, decltype(TdomASContentMatcher::FSymbols)& symbols) {
    std::vector<TFrame> stack;
    stack.push_back({root, 0, {}, {}});
    while (!stack.empty()) {
      TFrame& frame = stack.back();
      const TdomASContentModel* model = frame.model;
      if (model->contentModelType() == ctElementName) {
        int position = addPosition(model->name(), symbols);
        frame.sets.first = {position};
        frame.sets.last = {position};
      } else if (frame.next < model->subModels().count()) {
        const TdomASContentModel* sub = model->subModels().item(frame.next++);
        stack.push_back({sub, 0, {}, {}});
        continue;
      } else if (model->subModels().empty()) {
        frame.sets.nullable = true;
      }
      // The model is complete: apply its frequency and hand it to its parent.
      TNodeSets done = std::move(frame.sets);
      applyFrequency(*model, done);
      stack.pop_back();
      if (stack.empty()) {
        result = std::move(done);
        return;
      }
      joinIntoParent(stack.back(), done);
    }
  }
};

TdomASContentMatcher::TdomASContentMatcher(const TdomASElementDecl& decl) {
  if (compileWithoutModel(decl)) return;
  const TdomASContentModel& root = *decl.contentModel();
  if (compileMixedNames(decl, root)) return;
  // Element content (and unusual mixed forms): the position automaton.
  FKind = mkElements;
  FTextAllowed = decl.contentType() == AS_MIXED_CONTENTTYPE;
  TPositionAutomaton automaton;
  automaton.walk(&root, FSymbols);
  compileStates(automaton);
}

bool TdomASContentMatcher::compileWithoutModel(const TdomASElementDecl& decl) {
  switch (decl.contentType()) {
    case AS_ANY_CONTENTTYPE:
    case AS_UNDECLARED_CONTENTTYPE:
      FKind = mkAny;
      return true;
    case AS_EMPTY_CONTENTTYPE:
      FKind = mkEmpty;
      return true;
    case AS_STRICT_MIXED_CONTENTTYPE:
      FKind = mkUnsupported;
      return true;
    case AS_ELEMENT_CONTENTTYPE:
    case AS_MIXED_CONTENTTYPE:
      break;
  }
  if (decl.contentModel()) return false;
  FKind = decl.contentType() == AS_MIXED_CONTENTTYPE ? mkMixed : mkElements;
  FTextAllowed = FKind == mkMixed;
  FMissingRoot = true;
  return true;
}

bool TdomASContentMatcher::compileMixedNames(const TdomASElementDecl& decl,
                                             const TdomASContentModel& root) {
  // Mixed content in its usual form, "(#PCDATA | a | b)*" or "(#PCDATA)":
  // a set of names, any number of times.
  if (decl.contentType() != AS_MIXED_CONTENTTYPE || root.contentModelType() != ctChoice ||
      (root.frequency() != frZeroOrMore && !root.subModels().empty()) ||
      !std::all_of(
          root.subModels().begin(), root.subModels().end(),
          [](const TdomASContentModel* m) { return m->contentModelType() == ctElementName; }))
    return false;
  FKind = mkMixed;
  FTextAllowed = true;
  // A name listed twice is reported where a child of that name appears.
  for (const TdomASContentModel* m : root.subModels()) {
    auto [it, inserted] = FSymbols.emplace(m->name(), static_cast<int>(FSymbols.size()));
    if (inserted)
      FAmbiguous.push_back(0);
    else
      FAmbiguous[static_cast<size_t>(it->second)] = 1;
  }
  return true;
}

void TdomASContentMatcher::compileStates(TPositionAutomaton& automaton) {
  std::vector<int>& positionSymbol = automaton.positionSymbol;
  std::vector<TPositions>& shared = automaton.shared;
  TNodeSets& result = automaton.result;
  // States: 0 is the start, position p is state p + 1. Each state's
  // transitions are a list of shared sets; states with the same list share
  // it.
  size_t states = positionSymbol.size() + 1;
  FFinal.assign(states, 0);
  if (result.nullable) FFinal[0] = 1;
  for (int p : result.last) FFinal[static_cast<size_t>(p) + 1] = 1;

  // Each shared set as (symbol, state) pairs sorted by symbol; a symbol
  // leading to two states is not deterministic.
  FSetStart.reserve(shared.size() + 2);
  auto storeSet = [&](TPositions& positions) {
    sortUnique(positions);
    size_t begin = FEdges.size();
    FSetStart.push_back(static_cast<uint32_t>(begin));
    for (int q : positions) FEdges.emplace_back(positionSymbol[static_cast<size_t>(q)], q + 1);
    std::sort(FEdges.begin() + static_cast<std::ptrdiff_t>(begin), FEdges.end());
    for (size_t i = begin + 1; i < FEdges.size(); ++i)
      if (FEdges[i].first == FEdges[i - 1].first) FDeterministic = false;
  };
  for (TPositions& set : shared) storeSet(set);
  int startSet = static_cast<int>(shared.size());
  storeSet(result.first);
  FSetStart.push_back(static_cast<uint32_t>(FEdges.size()));

  std::map<std::vector<int>, int> lists;
  FStateList.reserve(states);
  auto addState = [&](std::vector<int>& sets) {
    sortUnique(sets);
    auto [it, inserted] = lists.emplace(sets, static_cast<int>(FListStart.size()));
    FStateList.push_back(it->second);
    if (!inserted) return;
    FListStart.push_back(static_cast<uint32_t>(FListSets.size()));
    FListSets.insert(FListSets.end(), sets.begin(), sets.end());
    if (sets.size() > 1 && FDeterministic) checkAcrossSets(sets);
  };
  std::vector<int> start{startSet};
  addState(start);
  for (std::vector<int>& sets : automaton.follow) addState(sets);
  FListStart.push_back(static_cast<uint32_t>(FListSets.size()));
  tabulateMoves();
}

void TdomASContentMatcher::tabulateMoves() {
  const size_t symbols = FSymbols.size();
  const size_t states = FStateList.size();
  if (symbols == 0 || states * symbols > kMoveTableLimit) return;
  FMoves.assign(states * symbols, -1);
  // A state's sets are tried in order and the first edge found is taken
  // (several only where the model is not deterministic): so here too.
  for (size_t state = 0; state < states; ++state) {
    size_t list = static_cast<size_t>(FStateList[state]);
    int16_t* row = FMoves.data() + state * symbols;
    for (uint32_t i = FListStart[list]; i < FListStart[list + 1]; ++i) {
      size_t set = static_cast<size_t>(FListSets[i]);
      for (uint32_t e = FSetStart[set]; e < FSetStart[set + 1]; ++e) {
        auto [symbol, target] = FEdges[e];
        if (row[symbol] < 0) row[symbol] = static_cast<int16_t>(target);
      }
    }
  }
}

const std::pair<int, int>* TdomASContentMatcher::findInSet(int set, int symbol) const {
  auto begin = FEdges.begin() + FSetStart[static_cast<size_t>(set)];
  auto end = FEdges.begin() + FSetStart[static_cast<size_t>(set) + 1];
  auto it = std::lower_bound(begin, end, std::pair<int, int>(symbol, -1));
  return it != end && it->first == symbol ? &*it : nullptr;
}

// The sets of one state must not lead one symbol to two states: the pairs
// of all but the largest set are gathered, and each is looked up in the
// largest, so a small set beside a large one costs little.
void TdomASContentMatcher::checkAcrossSets(const std::vector<int>& sets) {
  auto size = [&](int set) {
    return FSetStart[static_cast<size_t>(set) + 1] - FSetStart[static_cast<size_t>(set)];
  };
  int largest =
      *std::max_element(sets.begin(), sets.end(), [&](int a, int b) { return size(a) < size(b); });
  std::unordered_map<int, int> targets;
  for (int set : sets) {
    if (set == largest) continue;
    for (uint32_t i = FSetStart[static_cast<size_t>(set)];
         i < FSetStart[static_cast<size_t>(set) + 1]; ++i) {
      auto [symbol, target] = FEdges[i];
      auto [it, inserted] = targets.emplace(symbol, target);
      if (!inserted && it->second != target) {
        FDeterministic = false;
        return;
      }
      const std::pair<int, int>* other = findInSet(largest, symbol);
      if (other && other->second != target) {
        FDeterministic = false;
        return;
      }
    }
  }
}

int TdomASContentMatcher::moveThroughSets(int state, int symbol) const {
  size_t list = static_cast<size_t>(FStateList[static_cast<size_t>(state)]);
  for (uint32_t i = FListStart[list]; i < FListStart[list + 1]; ++i)
    if (const std::pair<int, int>* edge = findInSet(FListSets[i], symbol)) return edge->second;
  return -1;
}
