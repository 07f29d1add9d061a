#pragma once
// Content models of element declarations and the matcher compiled from them.
//
// A declaration's content model is a tree of choice, sequence and element-name
// models as the DTD wrote it. For validation the tree is compiled once into a
// TdomASContentMatcher: nothing for ANY and EMPTY, a name set for mixed
// content, and a deterministic automaton over the child element names for
// element content (positions of the model, as XML 1.0 Appendix E describes
// them). A model in which one child name could be matched by two positions is
// not deterministic; it is marked as such when compiled and reported, instead
// of being matched.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xml/schema/internal/as_object_list.h"

class TdomASElementDecl;

enum TdomASContentModelType : int { ctChoice = 0, ctElementName = 1, ctSequence = 2 };

// How often a model may occur: once, "?", "+", "*".
enum TdomASFrequency : int { frOnce = 0, frOptional = 1, frOneOrMore = 2, frZeroOrMore = 3 };

class TdomASContentModel {
 public:
  TdomASContentModel(TdomASElementDecl* ownerElementDecl, std::u16string name,
                     TdomASContentModelType kind);
  TdomASContentModel(const TdomASContentModel&) = delete;
  TdomASContentModel& operator=(const TdomASContentModel&) = delete;

  TdomASContentModelType contentModelType() const { return FKind; }
  // The element name of an element-name model; empty for the others.
  const std::u16string& name() const { return FName; }
  TdomASFrequency frequency() const { return FFrequency; }
  void setFrequency(TdomASFrequency frequency);
  bool inUse() const { return FInUse; }
  TdomASElementDecl* ownerElementDecl() const { return FOwnerElementDecl; }
  const TdomASObjectList<TdomASContentModel>& subModels() const { return FSubModels; }

  // A model in use raises EInuse_Err "Content model in use error.", one of
  // another declaration EAS_Wrong_Element_Decl_Err.
  void appendSubModel(TdomASContentModel* model);
  void insertSubModel(TdomASContentModel* model, TdomASContentModel* before);
  // A model that is not a sub-model raises ENot_Found_Err "Node not found error.".
  void removeSubModel(TdomASContentModel* model);

 private:
  friend class TdomASElementDecl;
  void changed();

  TdomASElementDecl* FOwnerElementDecl;
  std::u16string FName;
  TdomASContentModelType FKind;
  TdomASFrequency FFrequency = frOnce;
  bool FInUse = false;
  TdomASObjectList<TdomASContentModel> FSubModels;
};

// The compiled form of one declaration's content, built on first use and
// rebuilt after any change to the declaration's models.
class TdomASContentMatcher {
 public:
  // mkMixed checks element children against a name set, mkElements runs them
  // through the automaton.
  enum TMatcherKind { mkAny, mkEmpty, mkMixed, mkElements, mkUnsupported };

  // Compiles the declaration's current content type and root model.
  // Iterative: a model nested thousands of levels deep compiles too.
  explicit TdomASContentMatcher(const TdomASElementDecl& decl);

  TMatcherKind kind() const { return FKind; }
  // Element or mixed content without a root model.
  bool missingRoot() const { return FMissingRoot; }
  bool deterministic() const { return FDeterministic; }
  // Mixed content: text, CDATA sections, comments and PIs may stand between
  // the elements.
  bool textAllowed() const { return FTextAllowed; }

  // The symbol of a child element name, or -1 when the model never mentions it.
  int symbolOf(std::u16string_view name) const {
    auto it = FSymbols.find(name);
    return it == FSymbols.end() ? -1 : it->second;
  }

  // Mixed content: whether an element child of that name is allowed.
  bool allowsInMixed(std::u16string_view name) const { return symbolOf(name) >= 0; }
  // Mixed content: whether the name stands twice in the list, so that a
  // child of that name matches two alternatives.
  bool ambiguousInMixed(int symbol) const {
    return symbol >= 0 && static_cast<size_t>(symbol) < FAmbiguous.size() &&
           FAmbiguous[static_cast<size_t>(symbol)] != 0;
  }

  // Element content, fed one child at a time: state 0 is the start; a move
  // answers the next state or -1 when the child does not fit.
  int start() const { return 0; }
  int move(int state, int symbol) const {
    if (symbol < 0) return -1;
    if (FMoves.empty()) return moveThroughSets(state, symbol);
    return FMoves[static_cast<size_t>(state) * FSymbols.size() + static_cast<size_t>(symbol)];
  }
  bool accepts(int state) const { return FFinal[static_cast<size_t>(state)] != 0; }

 private:
  TMatcherKind FKind = mkAny;
  bool FMissingRoot = false;
  bool FDeterministic = true;
  bool FTextAllowed = false;
  struct TNameHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>()(s); }
  };
  std::unordered_map<std::u16string, int, TNameHash, std::equal_to<>> FSymbols;
  const std::pair<int, int>* findInSet(int set, int symbol) const;
  int moveThroughSets(int state, int symbol) const;
  void tabulateMoves();
  void checkAcrossSets(const std::vector<int>& sets);

  // The phases of compiling: the content types without a model to run
  // (true when that settles it), the plain mixed form as a name set (the
  // same), and the states of the position automaton.
  struct TPositionAutomaton;
  bool compileWithoutModel(const TdomASElementDecl& decl);
  bool compileMixedNames(const TdomASElementDecl& decl, const TdomASContentModel& root);
  void compileStates(TPositionAutomaton& automaton);

  // Shared set k is FEdges[FSetStart[k] .. FSetStart[k + 1]), each a
  // (symbol, next state) pair sorted by symbol. State s moves through the
  // sets FListSets[FListStart[l] .. FListStart[l + 1]) of its list
  // l = FStateList[s].
  std::vector<uint32_t> FSetStart;
  std::vector<std::pair<int, int>> FEdges;
  std::vector<int> FStateList;
  std::vector<uint32_t> FListStart;
  std::vector<int> FListSets;
  std::vector<uint8_t> FFinal;
  // A small automaton's moves as a table, state by symbol (-1 where none):
  // the move of a child is then one index instead of a search. At most
  // kMoveTableLimit entries (4 KB), so every state fits 16 bits.
  static constexpr size_t kMoveTableLimit = 2048;
  std::vector<int16_t> FMoves;
  std::vector<uint8_t> FAmbiguous;  // mixed content, by symbol
};
