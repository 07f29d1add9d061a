#pragma once
// What the user asks: a text to find in captions, note paragraphs and URNs,
// or a passage whose citing items are wanted; and where an item answers it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "structure/search/cts_urn.h"
#include "unicode/text_fold.h"

class TdomAttr;
class TdomElement;

enum TVekSearchMode { smText, smCites };

class TVekSearchQuery {
 public:
  TVekSearchQuery() = default;
  TVekSearchQuery(TVekSearchMode mode, std::u16string_view text);
  // A text typed into the find bar: "cites:" before a URN asks for the items
  // citing it, anything else is a text to find.
  static TVekSearchQuery Parse(std::u16string_view input);

  TVekSearchMode Mode() const { return FMode; }
  bool Empty() const { return FMode == smText ? FText.Empty() : FCitation.Empty(); }
  const TVekTextQuery& Text() const { return FText; }
  const TVekCitationQuery& Citation() const { return FCitation; }

 private:
  TVekSearchMode FMode = smText;
  TVekTextQuery FText;
  TVekCitationQuery FCitation;
};

// The searchable content of one item: the text of its vek:caption, the texts
// of the vek:p paragraphs of its vek:comment and the xlink:href values of
// the vek:resource children of its vek:resourceMap.
struct TVekSearchItem {
  std::u16string Caption;
  std::vector<std::u16string> Paragraphs;
  std::vector<std::u16string> Urns;
};

// The text content of element (empty for none) without a copy when it is
// one text node; otherwise made in scratch. Valid while both are unchanged.
std::u16string_view VekTextView(const TdomElement* element, std::u16string& scratch);
// An attribute's value: the stored literal when it holds no reference and
// no white space (which normalizing would not change), otherwise the value
// made in scratch.
std::u16string_view VekAttributeView(const TdomAttr* attr, std::u16string& scratch);

// Reads an item from a vek:item element (namespace-aware, as the document
// builder and the structure model make them).
TVekSearchItem VekReadSearchItem(const TdomElement& item);

// An item prepared for many queries: its texts folded, its URNs parsed.
struct TVekPreparedItem {
  TVekSearchItem Item;
  std::u16string FoldedCaption;
  std::vector<std::u16string> FoldedParagraphs;
  std::vector<std::u16string> FoldedUrns;
  std::vector<char> UrnIsCts;        // per URN
  std::vector<std::uint64_t> Works;  // per URN: VekCtsWorkKey, 0 where not CTS
  TVekTextSignature Signature;       // of all the folded texts
  // The transliterations (VekTransliterateFolded) of the folded texts, in
  // the order caption, paragraphs, URNs, with their own signature; none at
  // all when no text holds Greek, and an empty one for a text without it
  // (its folded form serves). Kept sparse: an index holds every item's.
  std::vector<std::u16string> Latin;
  TVekTextSignature LatinSignature;

  // Text k (caption, paragraphs, URNs) as a query of that kind looks at it.
  const std::u16string& Folded(std::size_t k) const;
  bool HasLatin(std::size_t k) const { return k < Latin.size() && !Latin[k].empty(); }
  const std::u16string& LatinOrFolded(std::size_t k) const {
    return HasLatin(k) ? Latin[k] : Folded(k);
  }
  std::size_t TextCount() const { return 1 + FoldedParagraphs.size() + FoldedUrns.size(); }
  // URN u parsed; empty where it is not a CTS URN.
  const TVekCtsUrn& CtsUrn(std::size_t u) const;

  // The parsed CTS URNs, one per URN, or none when no URN is one.
  std::vector<TVekCtsUrn> CtsUrns;
};

TVekPreparedItem VekPrepareSearchItem(TVekSearchItem item);

enum TVekMatchPart { mpCaption, mpNote, mpResource };

// One place where an item answered a query.
struct TVekMatchPlace {
  TVekMatchPart Part = mpCaption;
  int Index = 0;          // the paragraph or URN, from 0; 0 for the caption
  std::size_t Begin = 0;  // the matched text, as offsets into the original
  std::size_t End = 0;    // text (a whole URN in cites mode)
};

// The places where a prepared item answers the query, in the order caption,
// paragraphs, URNs; at most one place per text. Empty when it does not.
std::vector<TVekMatchPlace> VekMatchItem(const TVekPreparedItem& item,
                                         const TVekSearchQuery& query);
// Only whether it does; cheaper.
bool VekItemMatches(const TVekPreparedItem& item, const TVekSearchQuery& query);
// Whether an item not prepared answers the query, as VekItemMatches of it
// prepared would say; for a single query, which folds each text once.
bool VekContentMatches(const TVekSearchItem& item, const TVekSearchQuery& query);

// How a place is named in result lists and in vekcorpus: "caption",
// "note 2", "resource urn:...".
std::u16string VekMatchPlaceName(const TVekSearchItem& item, const TVekMatchPlace& place);
