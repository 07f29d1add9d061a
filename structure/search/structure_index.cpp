#include "structure/search/structure_index.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "structure/model/structure_item.h"
#include "structure/model/structure_model.h"
#include "structure/search/document_items.h"
#include "xml/dom/element.h"

namespace {

constexpr char16_t kEndOfText = 0x0001;

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD (in texts and queries
// alike, so they still compare).
void AppendUtf8(std::string& out, std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Looks for the needle where its first and its last unit both stand at
// their distance, eight places at a time with vector compares where the
// machine has them, and compares the whole needle only there.
class TVekTextSearcher {
 public:
  explicit TVekTextSearcher(const std::u16string& needle) : FNeedle(needle) {}
  bool Within(const char16_t* begin, const char16_t* end) const {
    const std::size_t m = FNeedle.size();
    if (static_cast<std::size_t>(end - begin) < m) return false;
    const char16_t* needle = FNeedle.data();
    const char16_t first = needle[0], last = needle[m - 1];
    // The places where the needle may begin.
    const char16_t* const stop = end - m + 1;
    const char16_t* p = begin;
#ifdef __SSE2__
    // Eight places a step: the units there and m - 1 further on.
    const __m128i wantFirst = _mm_set1_epi16(static_cast<short>(first));
    const __m128i wantLast = _mm_set1_epi16(static_cast<short>(last));
    for (; stop - p >= 8; p += 8) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + m - 1));
      unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(
          _mm_and_si128(_mm_cmpeq_epi16(a, wantFirst), _mm_cmpeq_epi16(b, wantLast))));
      // Two bits a place.
      for (; hits; hits &= hits - 1) {
        const int bit = __builtin_ctz(hits);
        hits &= hits - 1;
        const char16_t* at = p + bit / 2;
        if (std::char_traits<char16_t>::compare(at, needle, m) == 0) return true;
      }
    }
#endif
    for (; p < stop; ++p) {
      if (*p == first && p[m - 1] == last && std::char_traits<char16_t>::compare(p, needle, m) == 0)
        return true;
    }
    return false;
  }

 private:
  const std::u16string& FNeedle;
};

// Runs scan(from, to, out) over [0, count) and gathers what it finds in
// order: a long list in a few ranges on threads of their own, as one core
// does not read memory as fast as several. The arrays scanned are only
// read meanwhile; the caller waits.
template <typename Scan, typename T>
void ScanInParallel(std::size_t count, const Scan& scan, std::vector<T>& found) {
  constexpr std::size_t kItemsPerThread = 65536;
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t parts = std::min<std::size_t>({cores, 8, count / kItemsPerThread + 1});
  if (parts <= 1) {
    scan(0, count, found);
    return;
  }
  std::vector<std::vector<T>> results(parts);
  std::vector<std::thread> threads;
  const auto bound = [&](std::size_t part) { return count * part / parts; };
  try {
    for (std::size_t part = 1; part < parts; ++part)
      threads.emplace_back([&, part] { scan(bound(part), bound(part + 1), results[part]); });
  } catch (const std::system_error&) {
    // No thread to be had: this one does the ranges left.
    for (std::size_t part = threads.size() + 1; part < parts; ++part)
      scan(bound(part), bound(part + 1), results[part]);
  }
  scan(0, bound(1), results[0]);
  for (std::thread& thread : threads) thread.join();
  for (std::vector<T>& result : results) found.insert(found.end(), result.begin(), result.end());
}

}  // namespace

TVekStructureIndex::TVekStructureIndex(TVekStructureModel* model) : FModel(model) {
  FModel->AddObserver(this);
}

TVekStructureIndex::~TVekStructureIndex() {
  if (FModel) FModel->RemoveObserver(this);
}

void TVekStructureIndex::DoChanged() {
  if (OnChanged) OnChanged(this);
}

TVekStructureIndex::TEntry& TVekStructureIndex::EntryOf(const TVekStructureItem* item) {
  auto it = FItems.find(item);
  if (it != FItems.end() && it->second.Element == item->Element()) return it->second;
  TEntry entry{item->Element(), Prepared(item), {}, {}};
  TVekPreparedItem& p = entry.Prepared;
  for (std::size_t k = 0; k < p.TextCount(); ++k) {
    (entry.Text += p.Folded(k)) += kEndOfText;
    if (!p.Latin.empty()) {
      AppendUtf8(entry.Latin, p.LatinOrFolded(k));
      entry.Latin += static_cast<char>(kEndOfText);
    }
  }
  // What the flat arrays hold, or a search makes again when it needs it.
  p.Item.Caption = std::u16string();
  p.Item.Paragraphs = std::vector<std::u16string>();
  p.FoldedCaption = std::u16string();
  p.FoldedParagraphs = std::vector<std::u16string>();
  p.FoldedUrns = std::vector<std::u16string>();
  p.Latin = std::vector<std::u16string>();
  if (it != FItems.end()) {
    it->second = std::move(entry);
    return it->second;
  }
  return FItems.emplace(item, std::move(entry)).first->second;
}

TVekPreparedItem TVekStructureIndex::Prepared(const TVekStructureItem* item) const {
  TVekSearchItem content;
  if (const TdomElement* element = item->Element()) content = VekReadSearchItem(*element);
  return VekPrepareSearchItem(std::move(content));
}

void TVekStructureIndex::ClearLayout() {
  FTotal = 0;
  FOrder.clear();
  FEntries.clear();
  FSignatures.clear();
  FText.clear();
  FStarts.clear();
  FLatinSignatures.clear();
  FLatinText.clear();
  FLatinStarts.clear();
  FWorks.clear();
  FPositions.clear();
}

void TVekStructureIndex::Append(TVekStructureItem* item) {
  const TEntry& entry = EntryOf(item);
  const TVekPreparedItem& p = entry.Prepared;
  const std::size_t index = FOrder.size();
  FOrder.push_back(item);
  FEntries.push_back(&entry);
  FSignatures.push_back(p.Signature);
  FStarts.push_back(FText.size());
  FLatinSignatures.push_back(p.LatinSignature);
  FLatinStarts.push_back(FLatinText.size());
  FText += entry.Text;
  // Without Greek the transliteration is the folded text (U+0001 included).
  if (entry.Latin.empty())
    AppendUtf8(FLatinText, entry.Text);
  else
    FLatinText += entry.Latin;
  for (std::size_t u = 0; u < p.Works.size(); ++u) {
    if (p.Works[u] && (FWorks.empty() || FWorks.back() != std::make_pair(p.Works[u], index)))
      FWorks.emplace_back(p.Works[u], index);
  }
}

bool TVekStructureIndex::PrepareUntil(std::chrono::steady_clock::time_point deadline) {
  if (Ready()) return true;
  if (!FLayingOut) {
    ClearLayout();
    FTotal = static_cast<std::size_t>(FModel->ItemCount());
    FItems.reserve(FTotal);
    FOrder.reserve(FTotal);
    FEntries.reserve(FTotal);
    FSignatures.reserve(FTotal);
    FLatinSignatures.reserve(FTotal);
    FStarts.reserve(FTotal + 1);
    FLatinStarts.reserve(FTotal + 1);
    FCursor = FModel->FirstItem();
    FLayingOut = true;
  }
  // The clock is read every few items: reading it costs more than an item
  // already prepared.
  constexpr int kItemsBetweenClocks = 32;
  for (int n = 1; FCursor; ++n) {
    // Once some items show how long their texts are, room for all of them:
    // growing a buffer of many megabytes copies it, all in one part.
    constexpr std::size_t kSample = 1024;
    if (FOrder.size() == kSample && FTotal > 2 * kSample) {
      const double scale = 1.1 * static_cast<double>(FTotal) / static_cast<double>(kSample);
      FText.reserve(static_cast<std::size_t>(static_cast<double>(FText.size()) * scale));
      FLatinText.reserve(static_cast<std::size_t>(static_cast<double>(FLatinText.size()) * scale));
    }
    Append(FCursor);
    FCursor = TVekStructureModel::NextItem(FCursor);
    if (n % kItemsBetweenClocks == 0 && FCursor && std::chrono::steady_clock::now() >= deadline)
      return false;
  }
  FStarts.push_back(FText.size());
  FLatinStarts.push_back(FLatinText.size());
  FLayingOut = false;
  FLaidOut = true;
  return true;
}

void TVekStructureIndex::LayOut() { PrepareUntil(std::chrono::steady_clock::time_point::max()); }

void TVekStructureIndex::Invalidate() {
  FLaidOut = false;
  FLayingOut = false;
  FCursor = nullptr;
}

void TVekStructureIndex::PrepareAll() { LayOut(); }

long TVekStructureIndex::PositionOf(const TVekStructureItem* item) {
  if (!FModel || !item) return -1;
  LayOut();
  if (FPositions.empty()) {
    FPositions.reserve(FOrder.size());
    for (std::size_t i = 0; i < FOrder.size(); ++i) FPositions.emplace(FOrder[i], i);
  }
  const auto it = FPositions.find(item);
  return it == FPositions.end() ? -1 : static_cast<long>(it->second);
}

std::vector<TVekStructureItem*> TVekStructureIndex::Find(const TVekSearchQuery& query) {
  std::vector<TVekStructureItem*> matches;
  if (query.Empty() || !FModel) return matches;
  LayOut();
  if (query.Mode() == smCites) {
    const TVekCitationQuery& citation = query.Citation();
    if (citation.IsCts()) {
      // Items of other works cannot cite the passage; the rest are checked.
      std::size_t last = FOrder.size();
      for (const auto& [work, i] : FWorks) {
        if (work != citation.WorkKey() || i == last) continue;
        last = i;
        if (VekItemMatches(FEntries[i]->Prepared, query)) matches.push_back(FOrder[i]);
      }
      // (A URN equal to a CTS URN is one itself, so this list holds them all.)
      return matches;
    }
    for (std::size_t i = 0; i < FOrder.size(); ++i)
      if (VekItemMatches(FEntries[i]->Prepared, query)) matches.push_back(FOrder[i]);
    return matches;
  }
  const std::u16string& needle = query.Text().Folded();
  if (needle.find(kEndOfText) != std::u16string::npos) return matches;
  const TVekTextSignature& wanted = query.Text().Signature();
  const bool latin = query.Text().LatinOnly();
  // UTF-8 matches only on character boundaries, so bytes can be compared.
  std::string bytes;
  if (latin) AppendUtf8(bytes, needle);
  const TVekTextSearcher searcher(needle);
  const auto scan = [&](std::size_t from, std::size_t to, std::vector<TVekStructureItem*>& out) {
    for (std::size_t i = from; i < to; ++i) {
      if (latin) {
        if (FLatinSignatures[i].Covers(wanted) &&
            memmem(FLatinText.data() + FLatinStarts[i], FLatinStarts[i + 1] - FLatinStarts[i],
                   bytes.data(), bytes.size()))
          out.push_back(FOrder[i]);
      } else if (FSignatures[i].Covers(wanted) &&
                 searcher.Within(FText.data() + FStarts[i], FText.data() + FStarts[i + 1])) {
        out.push_back(FOrder[i]);
      }
    }
  };
  ScanInParallel(FOrder.size(), scan, matches);
  return matches;
}

std::vector<TVekMatchPlace> TVekStructureIndex::Places(const TVekStructureItem* item,
                                                       const TVekSearchQuery& query) {
  return VekMatchItem(Prepared(item), query);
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

void TVekStructureIndex::ModelAboutToBeReset(TVekStructureModel&) {
  Invalidate();
  ClearLayout();
  FItems.clear();
}
void TVekStructureIndex::ModelReset(TVekStructureModel&) {
  Invalidate();
  ClearLayout();
  FItems.clear();
  DoChanged();
}
void TVekStructureIndex::ItemInserted(TVekStructureModel&, TVekStructureItem*) {
  Invalidate();
  DoChanged();
}
void TVekStructureIndex::ItemAboutToBeRemoved(TVekStructureModel&, TVekStructureItem* item) {
  // The laid-out list points at the entries about to be forgotten.
  Invalidate();
  ClearLayout();
  ForgetSubtree(item);
}
void TVekStructureIndex::ItemRemoved(TVekStructureModel&, TVekStructureItem*, int) {
  Invalidate();
  DoChanged();
}
void TVekStructureIndex::ItemMoved(TVekStructureModel&, TVekStructureItem*) {
  Invalidate();
  DoChanged();
}
void TVekStructureIndex::ItemReplaced(TVekStructureModel&, TVekStructureItem* item, TdomElement*) {
  // The tree is as it was: only the item's run of text changes.
  const long position = FLaidOut ? PositionOf(item) : -1;
  if (position >= 0) {
    Patch(static_cast<std::size_t>(position));
  } else {
    // Under way, the layout may hold the entry about to be erased.
    Invalidate();
    ClearLayout();
    FItems.erase(item);
  }
  DoChanged();
}

namespace {

// Replaces run i of a buffer of runs and moves the starts of the runs after it.
template <typename TString>
void Splice(TString& buffer, std::vector<std::size_t>& starts, std::size_t i, const TString& run) {
  const std::size_t begin = starts[i], end = starts[i + 1];
  buffer.replace(begin, end - begin, run);
  if (run.size() == end - begin) return;
  for (std::size_t q = i + 1; q < starts.size(); ++q)
    starts[q] = starts[q] + run.size() - (end - begin);
}

}  // namespace

void TVekStructureIndex::Patch(std::size_t i) {
  const TEntry& entry = EntryOf(FOrder[i]);  // prepared again, in place
  FEntries[i] = &entry;
  const TVekPreparedItem& p = entry.Prepared;
  std::string latin = entry.Latin;
  if (latin.empty()) AppendUtf8(latin, entry.Text);
  Splice(FText, FStarts, i, entry.Text);
  Splice(FLatinText, FLatinStarts, i, latin);
  FSignatures[i] = p.Signature;
  FLatinSignatures[i] = p.LatinSignature;
  // The works list runs in item order: the item's entries are replaced.
  auto first = std::partition_point(FWorks.begin(), FWorks.end(),
                                    [&](const auto& work) { return work.second < i; });
  auto last =
      std::partition_point(first, FWorks.end(), [&](const auto& work) { return work.second == i; });
  std::vector<std::pair<std::uint64_t, std::size_t>> works;
  for (std::uint64_t work : p.Works) {
    if (work && (works.empty() || works.back().first != work)) works.emplace_back(work, i);
  }
  first = FWorks.erase(first, last);
  FWorks.insert(first, works.begin(), works.end());
}

void TVekStructureIndex::ModelDestroyed(TVekStructureModel&) {
  FModel = nullptr;
  FItems.clear();
  ClearLayout();
  Invalidate();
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
