#include "structure/search/search_query.h"

#include "xml/core/namespaces.h"
#include "xml/dom/attr.h"
#include "xml/dom/element.h"

TVekSearchQuery::TVekSearchQuery(TVekSearchMode mode, std::u16string_view text) : FMode(mode) {
  if (mode == smText)
    FText = TVekTextQuery(text);
  else
    FCitation = TVekCitationQuery(text);
}

TVekSearchQuery TVekSearchQuery::Parse(std::u16string_view input) {
  std::u16string_view trimmed = VekTrimUrn(input);
  constexpr std::u16string_view prefix = u"cites:";
  if (trimmed.size() >= prefix.size()) {
    bool same = true;
    for (std::size_t i = 0; i < prefix.size() && same; ++i) {
      char16_t c = trimmed[i];
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 0x20);
      same = c == prefix[i];
    }
    if (same) return TVekSearchQuery(smCites, trimmed.substr(prefix.size()));
  }
  return TVekSearchQuery(smText, input);
}

TVekSearchItem VekReadSearchItem(const TdomElement& item) {
  TVekSearchItem out;
  std::u16string scratch;
  if (const TdomElement* caption = item.firstElementChildNS(VEK_NAMESPACE, u"caption"))
    out.Caption = VekTextView(caption, scratch);
  if (const TdomElement* comment = item.firstElementChildNS(VEK_NAMESPACE, u"comment")) {
    for (const TdomElement* p = comment->firstElementChildNS(VEK_NAMESPACE, u"p"); p;
         p = p->nextElementSiblingNS(VEK_NAMESPACE, u"p"))
      out.Paragraphs.emplace_back(VekTextView(p, scratch));
  }
  if (const TdomElement* map = item.firstElementChildNS(VEK_NAMESPACE, u"resourceMap")) {
    for (const TdomElement* r = map->firstElementChildNS(VEK_NAMESPACE, u"resource"); r;
         r = r->nextElementSiblingNS(VEK_NAMESPACE, u"resource")) {
      if (const TdomAttr* href =
              r->hasAttributes() ? r->getAttributeNodeNS(XLINK_NAMESPACE, u"href") : nullptr)
        out.Urns.emplace_back(VekAttributeView(href, scratch));
    }
  }
  return out;
}

std::u16string_view VekTextView(const TdomElement* element, std::u16string& scratch) {
  const TdomNode* child = element ? element->firstChild() : nullptr;
  if (!child) return {};
  if (!child->nextSibling() &&
      (child->nodeType() == TEXT_NODE || child->nodeType() == CDATA_SECTION_NODE))
    return child->nodeValueView();
  scratch = element->textContent();
  return scratch;
}

std::u16string_view VekAttributeView(const TdomAttr* attr, std::u16string& scratch) {
  const std::u16string_view literal = attr->nodeValueView();
  bool plain = true;
  for (const char16_t c : literal) plain &= c != u'&' && c > u' ';
  if (plain) return literal;
  scratch = attr->value();
  return scratch;
}

TVekPreparedItem VekPrepareSearchItem(TVekSearchItem item) {
  TVekPreparedItem out;
  out.FoldedCaption = VekFoldText(item.Caption);
  out.Signature.Add(out.FoldedCaption);
  for (const std::u16string& p : item.Paragraphs) {
    out.FoldedParagraphs.push_back(VekFoldText(p));
    out.Signature.Add(out.FoldedParagraphs.back());
  }
  for (std::size_t u = 0; u < item.Urns.size(); ++u) {
    const std::u16string& urn = item.Urns[u];
    out.FoldedUrns.push_back(VekFoldText(urn));
    out.Signature.Add(out.FoldedUrns.back());
    TVekCtsUrn cts;
    const bool isCts = VekParseCtsUrn(urn, cts);
    out.UrnIsCts.push_back(isCts);
    out.Works.push_back(isCts ? VekCtsWorkKey(cts) : 0);
    if (isCts) {
      out.CtsUrns.resize(item.Urns.size());
      out.CtsUrns[u] = std::move(cts);
    }
  }
  out.Item = std::move(item);
  for (std::size_t k = 0; k < out.TextCount(); ++k) {
    const std::u16string& folded = out.Folded(k);
    if (VekHasGreek(folded)) {
      out.Latin.resize(out.TextCount());
      out.Latin[k] = VekTransliterateFolded(folded);
    }
    out.LatinSignature.Add(out.LatinOrFolded(k));
  }
  return out;
}

const TVekCtsUrn& TVekPreparedItem::CtsUrn(std::size_t u) const {
  static const TVekCtsUrn none;
  return u < CtsUrns.size() ? CtsUrns[u] : none;
}

const std::u16string& TVekPreparedItem::Folded(std::size_t k) const {
  if (k == 0) return FoldedCaption;
  if (k <= FoldedParagraphs.size()) return FoldedParagraphs[k - 1];
  return FoldedUrns[k - 1 - FoldedParagraphs.size()];
}

namespace {

// Runs found(place) for every place that answers, stopping when it says so.
template <typename Found>
void Scan(const TVekPreparedItem& item, const TVekSearchQuery& query, Found found) {
  if (query.Empty()) return;
  if (query.Mode() == smCites) {
    const TVekCitationQuery& citation = query.Citation();
    for (std::size_t i = 0; i < item.Item.Urns.size(); ++i) {
      if (citation.IsCts() && item.UrnIsCts[i] && item.Works[i] != citation.WorkKey()) continue;
      if (citation.CitedBy(item.Item.Urns[i], item.UrnIsCts[i], item.CtsUrn(i))) {
        if (!found(TVekMatchPlace{mpResource, static_cast<int>(i), 0, item.Item.Urns[i].size()}))
          return;
      }
    }
    return;
  }
  const TVekTextQuery& text = query.Text();
  const bool latin = text.LatinOnly();
  if (!(latin ? item.LatinSignature : item.Signature).Covers(text.Signature())) return;
  const std::size_t length = text.Folded().size();
  const std::size_t paragraphs = item.FoldedParagraphs.size();
  for (std::size_t k = 0; k < item.TextCount(); ++k) {
    const bool transliterated = latin && item.HasLatin(k);
    const std::size_t at = text.FindIn(transliterated ? item.Latin[k] : item.Folded(k));
    if (at == std::u16string::npos) continue;
    const TVekMatchPart part = k == 0 ? mpCaption : k <= paragraphs ? mpNote : mpResource;
    const int index = k == 0 ? 0 : static_cast<int>(k <= paragraphs ? k - 1 : k - 1 - paragraphs);
    const std::u16string& original = part == mpCaption ? item.Item.Caption
                                     : part == mpNote
                                         ? item.Item.Paragraphs[static_cast<std::size_t>(index)]
                                         : item.Item.Urns[static_cast<std::size_t>(index)];
    // The offsets go back to the original only for a real match.
    std::vector<std::uint32_t> origins;
    VekFoldText(original, origins);
    std::size_t begin = at, end = at + length;
    if (transliterated) {
      std::vector<std::uint32_t> latinOrigins;
      VekTransliterateFolded(item.Folded(k), &latinOrigins);
      begin = latinOrigins[begin];
      end = latinOrigins[end];
    }
    if (!found(TVekMatchPlace{part, index, origins[begin], origins[end]})) return;
  }
}

}  // namespace

std::vector<TVekMatchPlace> VekMatchItem(const TVekPreparedItem& item,
                                         const TVekSearchQuery& query) {
  std::vector<TVekMatchPlace> places;
  Scan(item, query, [&](const TVekMatchPlace& place) {
    places.push_back(place);
    return true;
  });
  return places;
}

bool VekItemMatches(const TVekPreparedItem& item, const TVekSearchQuery& query) {
  if (query.Empty()) return false;
  if (query.Mode() == smText) {
    const TVekTextQuery& text = query.Text();
    const bool latin = text.LatinOnly();
    if (!(latin ? item.LatinSignature : item.Signature).Covers(text.Signature())) return false;
    for (std::size_t k = 0; k < item.TextCount(); ++k) {
      if (text.FindIn(latin ? item.LatinOrFolded(k) : item.Folded(k)) != std::u16string::npos)
        return true;
    }
    return false;
  }
  bool any = false;
  Scan(item, query, [&](const TVekMatchPlace&) {
    any = true;
    return false;
  });
  return any;
}

bool VekContentMatches(const TVekSearchItem& item, const TVekSearchQuery& query) {
  if (query.Empty()) return false;
  if (query.Mode() == smCites) return VekItemMatches(VekPrepareSearchItem(item), query);
  const TVekTextQuery& text = query.Text();
  // A query in Latin letters looks at the transliteration of a Greek text.
  const auto found = [&text](std::u16string_view original) {
    const std::u16string folded = VekFoldText(original);
    if (text.LatinOnly() && VekHasGreek(folded))
      return text.FindIn(VekTransliterateFolded(folded)) != std::u16string::npos;
    return text.FindIn(folded) != std::u16string::npos;
  };
  if (found(item.Caption)) return true;
  for (const std::u16string& p : item.Paragraphs)
    if (found(p)) return true;
  for (const std::u16string& urn : item.Urns)
    if (found(urn)) return true;
  return false;
}

std::u16string VekMatchPlaceName(const TVekSearchItem& item, const TVekMatchPlace& place) {
  switch (place.Part) {
    case mpCaption:
      return u"caption";
    case mpNote: {
      std::u16string name = u"note ";
      for (char c : std::to_string(place.Index + 1)) name.push_back(static_cast<char16_t>(c));
      return name;
    }
    case mpResource:
      return u"resource " + (place.Index < static_cast<int>(item.Urns.size())
                                 ? item.Urns[static_cast<std::size_t>(place.Index)]
                                 : std::u16string());
  }
  return {};
}
