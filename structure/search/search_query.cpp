#include "structure/search/search_query.h"

#include "xml/core/namespaces.h"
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
  if (const TdomElement* caption = item.firstElementChildNS(VEK_NAMESPACE, u"caption"))
    out.Caption = caption->textContent();
  if (const TdomElement* comment = item.firstElementChildNS(VEK_NAMESPACE, u"comment")) {
    for (const TdomElement* p = comment->firstElementChildNS(VEK_NAMESPACE, u"p"); p;
         p = p->nextElementSiblingNS(VEK_NAMESPACE, u"p"))
      out.Paragraphs.push_back(p->textContent());
  }
  if (const TdomElement* map = item.firstElementChildNS(VEK_NAMESPACE, u"resourceMap")) {
    for (const TdomElement* r = map->firstElementChildNS(VEK_NAMESPACE, u"resource"); r;
         r = r->nextElementSiblingNS(VEK_NAMESPACE, u"resource")) {
      if (r->hasAttributeNS(XLINK_NAMESPACE, u"href"))
        out.Urns.push_back(r->getAttributeNS(XLINK_NAMESPACE, u"href"));
    }
  }
  return out;
}

TVekPreparedItem VekPrepareSearchItem(TVekSearchItem item) {
  TVekPreparedItem out;
  out.FoldedCaption = VekFoldText(item.Caption);
  out.Signature.Add(out.FoldedCaption);
  for (const std::u16string& p : item.Paragraphs) {
    out.FoldedParagraphs.push_back(VekFoldText(p));
    out.Signature.Add(out.FoldedParagraphs.back());
  }
  for (const std::u16string& urn : item.Urns) {
    out.FoldedUrns.push_back(VekFoldText(urn));
    out.Signature.Add(out.FoldedUrns.back());
    TVekCtsUrn cts;
    const bool isCts = VekParseCtsUrn(urn, cts);
    out.UrnIsCts.push_back(isCts);
    out.Works.push_back(isCts ? VekCtsWorkKey(cts) : 0);
    out.CtsUrns.push_back(std::move(cts));
  }
  out.Item = std::move(item);
  for (std::size_t k = 0; k < 1 + out.FoldedParagraphs.size() + out.FoldedUrns.size(); ++k) {
    const std::u16string& folded = out.Folded(k);
    out.Latin.push_back(VekHasGreek(folded) ? VekTransliterateFolded(folded) : std::u16string());
    out.LatinSignature.Add(out.LatinOrFolded(k));
  }
  return out;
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
      if (citation.CitedBy(item.Item.Urns[i], item.UrnIsCts[i], item.CtsUrns[i])) {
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
    const bool transliterated = latin && !item.Latin[k].empty();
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
