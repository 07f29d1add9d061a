#include "mapping/mapping_cache.h"

#include <algorithm>

TVekPackedStrings::TRef TVekPackedStrings::Add(std::u16string_view s) {
  const bool narrow = std::all_of(s.begin(), s.end(), [](char16_t c) { return c < 0x100; });
  TRef ref;
  ref.Length = static_cast<std::uint32_t>(s.size());
  if (narrow) {
    ref.Offset = static_cast<std::uint32_t>(FNarrow.size());
    for (char16_t c : s) FNarrow.push_back(static_cast<char>(static_cast<unsigned char>(c)));
  } else {
    ref.Offset = static_cast<std::uint32_t>(FWide.size());
    ref.Length |= kWide;
    FWide.insert(FWide.end(), s.begin(), s.end());
  }
  return ref;
}

std::u16string TVekPackedStrings::Get(TRef ref) const {
  const std::uint32_t length = ref.Length & ~kWide;
  if (ref.Length & kWide) return std::u16string(FWide.data() + ref.Offset, length);
  std::u16string s(length, u'\0');
  const char* p = FNarrow.data() + ref.Offset;
  for (std::uint32_t i = 0; i < length; ++i)
    s[i] = static_cast<char16_t>(static_cast<unsigned char>(p[i]));
  return s;
}

namespace {

template <class A, class B>
int CompareUnits(const A* a, std::size_t na, const B* b, std::size_t nb) {
  const std::size_t n = std::min(na, nb);
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t x = static_cast<char16_t>(a[i]), y = static_cast<char16_t>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return na == nb ? 0 : (na < nb ? -1 : 1);
}

}  // namespace

int TVekPackedStrings::Compare(TRef ref, std::u16string_view s) const {
  const std::uint32_t length = ref.Length & ~kWide;
  if (ref.Length & kWide)
    return CompareUnits(FWide.data() + ref.Offset, length, s.data(), s.size());
  return CompareUnits(reinterpret_cast<const unsigned char*>(FNarrow.data()) + ref.Offset, length,
                      s.data(), s.size());
}

int TVekPackedStrings::Compare(TRef a, TRef b) const {
  const std::uint32_t lb = b.Length & ~kWide;
  if (b.Length & kWide) return Compare(a, std::u16string_view(FWide.data() + b.Offset, lb));
  const std::uint32_t la = a.Length & ~kWide;
  const auto* nb = reinterpret_cast<const unsigned char*>(FNarrow.data()) + b.Offset;
  if (a.Length & kWide) return CompareUnits(FWide.data() + a.Offset, la, nb, lb);
  return CompareUnits(reinterpret_cast<const unsigned char*>(FNarrow.data()) + a.Offset, la, nb,
                      lb);
}

void TVekPackedStrings::Clear() {
  FNarrow = {};
  FWide = {};
}

void TVekPackedStrings::Shrink() {
  FNarrow.shrink_to_fit();
  FWide.shrink_to_fit();
}

std::size_t TVekPackedStrings::MemorySize() const {
  return FNarrow.capacity() + FWide.capacity() * sizeof(char16_t);
}

namespace {

// Sorts the pending entries by key, keeping their order among equal keys,
// and merges them behind the equal keys already held.
template <class TEntry>
void MergeEntries(const TVekPackedStrings& strings, std::vector<TEntry>& entries,
                  std::vector<TEntry>& pending) {
  if (pending.empty()) return;
  const auto less = [&strings](const TEntry& a, const TEntry& b) {
    return strings.Compare(a.Key, b.Key) < 0;
  };
  std::stable_sort(pending.begin(), pending.end(), less);
  if (entries.empty()) {
    entries.swap(pending);
  } else {
    std::vector<TEntry> merged;
    merged.reserve(entries.size() + pending.size());
    std::merge(entries.begin(), entries.end(), pending.begin(), pending.end(),
               std::back_inserter(merged), less);
    entries.swap(merged);
  }
  pending = {};
  entries.shrink_to_fit();
}

// The range of entries whose key is key.
template <class TEntry>
std::pair<typename std::vector<TEntry>::const_iterator,
          typename std::vector<TEntry>::const_iterator>
EqualKeys(const TVekPackedStrings& strings, const std::vector<TEntry>& entries,
          std::u16string_view key) {
  auto first = std::partition_point(entries.begin(), entries.end(), [&](const TEntry& e) {
    return strings.Compare(e.Key, key) < 0;
  });
  auto last = first;
  while (last != entries.end() && strings.Compare(last->Key, key) == 0) ++last;
  return {first, last};
}

template <class TMap>
std::size_t MapMemory(const TMap& map) {
  std::size_t bytes = 0;
  for (const auto& [name, value] : map) bytes += 64 + name.capacity() * sizeof(char16_t);
  return bytes;
}

}  // namespace

void TVekMappingCache::Add(std::u16string_view key, std::u16string_view fileUrl,
                           const TVekMappingCacheObject& pair) {
  auto file = FFiles.find(fileUrl);
  if (file == FFiles.end()) {
    file = FFiles.emplace(std::u16string(fileUrl), static_cast<std::uint32_t>(FFilePairs.size()))
               .first;
    FFilePairs.push_back(0);
  }
  ++FFilePairs[file->second];
  auto target = FTargetIds.find(pair.Target);
  if (target == FTargetIds.end()) {
    target = FTargetIds.emplace(pair.Target, static_cast<std::uint32_t>(FTargets.size())).first;
    FTargets.push_back(pair.Target);
  }
  FPending.push_back({FStrings.Add(key), FStrings.Add(pair.Address), target->second, file->second});
}

void TVekMappingCache::Merge() {
  if (FPending.empty()) return;
  MergeEntries(FStrings, FEntries, FPending);
  FStrings.Shrink();
  FKeyCount = FEntries.empty() ? 0 : 1;
  for (std::size_t i = 1; i < FEntries.size(); ++i)
    if (FStrings.Compare(FEntries[i - 1].Key, FEntries[i].Key) != 0) ++FKeyCount;
}

int TVekMappingCache::KeyCount() {
  Merge();
  return FKeyCount;
}

bool TVekMappingCache::Lookup(std::u16string_view key, TVekMappingPairs& pairs) {
  Merge();
  if (FLimit >= 0 && FKeyCount > FLimit) {
    ClearAll();
    return false;
  }
  auto [first, last] = EqualKeys(FStrings, FEntries, key);
  if (first == last) return false;
  for (auto it = first; it != last; ++it)
    pairs.push_back({FStrings.Get(it->Address), FTargets[it->Target]});
  return true;
}

bool TVekMappingCache::HasFile(std::u16string_view fileUrl) const {
  return FFiles.find(fileUrl) != FFiles.end();
}

void TVekMappingCache::ClearAll() {
  FStrings.Clear();
  FEntries = {};
  FPending = {};
  FTargets = {};
  FTargetIds = {};
  FFiles = {};
  FFilePairs = {};
  FKeyCount = 0;
}

std::size_t TVekMappingCache::MemorySize() const {
  std::size_t bytes =
      FStrings.MemorySize() + (FEntries.capacity() + FPending.capacity()) * sizeof(TEntry) +
      FFilePairs.capacity() * sizeof(std::uint32_t) + MapMemory(FFiles) + MapMemory(FTargetIds);
  for (const std::u16string& t : FTargets) bytes += sizeof(t) + t.capacity() * sizeof(char16_t);
  return bytes;
}

void TVekInfoCache::Add(std::u16string_view fileUrl, std::u16string_view key,
                        std::u16string_view label) {
  if (FFiles.find(fileUrl) == FFiles.end())
    FFiles.emplace(std::u16string(fileUrl), static_cast<std::uint32_t>(FFiles.size()));
  FPending.push_back({FStrings.Add(key), FStrings.Add(label)});
}

void TVekInfoCache::Merge() {
  if (FPending.empty()) return;
  MergeEntries(FStrings, FEntries, FPending);
  FStrings.Shrink();
}

bool TVekInfoCache::Lookup(std::u16string_view key, std::u16string& label) {
  label.clear();
  if (FLimit >= 0 && EntryCount() > FLimit) {
    ClearAll();
    return false;
  }
  Merge();
  auto [first, last] = EqualKeys(FStrings, FEntries, key);
  if (first == last) return false;
  label = FStrings.Get(first->Label);
  return true;
}

bool TVekInfoCache::HasFile(std::u16string_view fileUrl) const {
  return FFiles.find(fileUrl) != FFiles.end();
}

void TVekInfoCache::ClearAll() {
  FStrings.Clear();
  FEntries = {};
  FPending = {};
  FFiles = {};
}

std::size_t TVekInfoCache::MemorySize() const {
  return FStrings.MemorySize() + (FEntries.capacity() + FPending.capacity()) * sizeof(TEntry) +
         MapMemory(FFiles);
}
