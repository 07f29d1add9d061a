#include "mapping/mapping_cache.h"

#include <algorithm>

TVekPackedStrings::TRef TVekPackedStrings::Add(std::u16string_view s) {
  // One pass that the compiler can run on many units at a time.
  unsigned bits = 0;
  for (char16_t c : s) bits |= c;
  const bool narrow = bits < 0x100;
  TRef ref;
  ref.Length = static_cast<std::uint32_t>(s.size());
  if (narrow) {
    ref.Offset = static_cast<std::uint32_t>(FNarrow.size());
    FNarrow.resize(FNarrow.size() + s.size());
    char* p = FNarrow.data() + ref.Offset;
    for (char16_t c : s) *p++ = static_cast<char>(static_cast<unsigned char>(c));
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

bool TVekPackedStrings::Equals(TRef ref, std::u16string_view s) const {
  return (ref.Length & ~kWide) == s.size() && Compare(ref, s) == 0;
}

namespace {

// Four code units at a time, the same for both forms of a string.
template <class TUnit>
std::uint32_t HashUnits(const TUnit* p, std::size_t n) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const std::uint64_t chunk =
        static_cast<std::uint64_t>(static_cast<std::uint16_t>(p[i])) |
        static_cast<std::uint64_t>(static_cast<std::uint16_t>(p[i + 1])) << 16 |
        static_cast<std::uint64_t>(static_cast<std::uint16_t>(p[i + 2])) << 32 |
        static_cast<std::uint64_t>(static_cast<std::uint16_t>(p[i + 3])) << 48;
    h = (h ^ chunk) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 29;
  }
  for (; i < n; ++i) h = (h ^ static_cast<std::uint16_t>(p[i])) * 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 32;
  return static_cast<std::uint32_t>(h);
}

}  // namespace

std::uint32_t TVekPackedStrings::Hash(std::u16string_view s) {
  return HashUnits(s.data(), s.size());
}

std::uint32_t TVekPackedStrings::Hash(TRef ref) const {
  const std::uint32_t length = ref.Length & ~kWide;
  if (ref.Length & kWide) return HashUnits(FWide.data() + ref.Offset, length);
  return HashUnits(reinterpret_cast<const unsigned char*>(FNarrow.data()) + ref.Offset, length);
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

template <class TMap>
std::size_t MapMemory(const TMap& map) {
  std::size_t bytes = 0;
  for (const auto& [name, value] : map) bytes += 64 + name.capacity() * sizeof(char16_t);
  return bytes;
}

}  // namespace

void TVekKeyIndex::Rebuild(std::size_t size) {
  std::vector<TSlot> old = std::move(FSlots);
  FSlots.assign(size, TSlot{0, 0});
  FSlots.shrink_to_fit();
  const auto n = static_cast<std::uint32_t>(size);
  for (const TSlot& s : old) {
    if (s.Head == 0) continue;
    std::uint32_t slot = s.Hash % n;
    while (FSlots[slot].Head != 0) slot = slot + 1 == n ? 0 : slot + 1;
    FSlots[slot] = s;
  }
}

template <class TEntry>
void TVekKeyIndex::Link(const TVekPackedStrings& strings, std::vector<TEntry>& entries,
                        std::uint32_t i, std::uint32_t hash) {
  // Two thirds full at most, so that a probe ends soon.
  if (3 * (static_cast<std::size_t>(FKeyCount) + 1) > 2 * FSlots.size())
    Rebuild(FSlots.empty() ? 16 : FSlots.size() + FSlots.size() / 2);
  const auto size = static_cast<std::uint32_t>(FSlots.size());
  TEntry& entry = entries[i];
  for (std::uint32_t slot = hash % size;; slot = slot + 1 == size ? 0 : slot + 1) {
    TSlot& s = FSlots[slot];
    if (s.Head != 0) {
      if (s.Hash != hash) continue;
      const TVekPackedStrings::TRef other = entries[s.Head - 1].Key;
      // The items of a sequence share one stored key.
      if ((other.Offset != entry.Key.Offset || other.Length != entry.Key.Length) &&
          strings.Compare(other, entry.Key) != 0)
        continue;
    } else {
      ++FKeyCount;
    }
    entry.Previous = s.Head;
    s = TSlot{i + 1, hash};
    return;
  }
}

template <class TEntry>
void TVekKeyIndex::Add(const TVekPackedStrings& strings, std::vector<TEntry>& entries,
                       std::uint32_t i) {
  const TVekPackedStrings::TRef key = entries[i].Key;
  if (FWaiting) Link(strings, entries, FWaitingEntry, FWaitingHash);
  // The items of a sequence share their stored key, and so its hash.
  if (!FWaiting || key.Offset != FWaitingKey.Offset || key.Length != FWaitingKey.Length)
    FWaitingHash = strings.Hash(key);
  FWaitingKey = key;
  FWaitingEntry = i;
  FWaiting = true;
  if (!FSlots.empty()) __builtin_prefetch(&FSlots[FWaitingHash % FSlots.size()], 1);
}

template <class TEntry>
void TVekKeyIndex::Flush(const TVekPackedStrings& strings, std::vector<TEntry>& entries) {
  if (!FWaiting) return;
  Link(strings, entries, FWaitingEntry, FWaitingHash);
  FWaiting = false;
}

template <class TEntry>
std::uint32_t TVekKeyIndex::Find(const TVekPackedStrings& strings,
                                 const std::vector<TEntry>& entries,
                                 std::u16string_view key) const {
  if (FSlots.empty()) return 0;
  const auto size = static_cast<std::uint32_t>(FSlots.size());
  const std::uint32_t hash = TVekPackedStrings::Hash(key);
  for (std::uint32_t slot = hash % size;; slot = slot + 1 == size ? 0 : slot + 1) {
    const TSlot& s = FSlots[slot];
    if (s.Head == 0) return 0;
    if (s.Hash == hash && strings.Equals(entries[s.Head - 1].Key, key)) return s.Head;
  }
}

void TVekKeyIndex::Clear() {
  FSlots = {};
  FWaiting = false;
  FKeyCount = 0;
}

void TVekMappingCache::Add(std::u16string_view key, std::u16string_view fileUrl,
                           std::u16string_view address, std::u16string_view target) {
  // A file's pairs come one after the other, all with the file's target:
  // the last file and target are looked up once.
  if (FLastFile == FFiles.end() || FLastFile->first != fileUrl) {
    FLastFile = FFiles.find(fileUrl);
    if (FLastFile == FFiles.end()) {
      FLastFile =
          FFiles.emplace(std::u16string(fileUrl), static_cast<std::uint32_t>(FFilePairs.size()))
              .first;
      FFilePairs.push_back(0);
      ++FFileGeneration;
    }
  }
  ++FFilePairs[FLastFile->second];
  if (FTargets.empty() || FTargets[FLastTarget] != target) {
    auto known = FTargetIds.find(target);
    if (known == FTargetIds.end()) {
      known =
          FTargetIds.emplace(std::u16string(target), static_cast<std::uint32_t>(FTargets.size()))
              .first;
      FTargets.emplace_back(target);
    }
    FLastTarget = known->second;
  }
  if (FEntries.empty() || FLastKey != key) {
    FLastKey = key;
    FLastKeyRef = FStrings.Add(key);
  }
  FEntries.push_back({FLastKeyRef, FStrings.Add(address), FLastTarget, 0});
  FIndex.Add(FStrings, FEntries, static_cast<std::uint32_t>(FEntries.size() - 1));
  FCompact = false;
}

int TVekMappingCache::KeyCount() {
  Compact();
  return FIndex.KeyCount();
}

void TVekMappingCache::Compact() {
  if (FCompact) return;
  FIndex.Flush(FStrings, FEntries);
  FEntries.shrink_to_fit();
  FStrings.Shrink();
  FCompact = true;
}

bool TVekMappingCache::Lookup(std::u16string_view key, TVekMappingPairs& pairs) {
  Compact();
  if (FLimit >= 0 && FIndex.KeyCount() > FLimit) {
    ClearAll();
    return false;
  }
  std::uint32_t i = FIndex.Find(FStrings, FEntries, key);
  if (i == 0) return false;
  // Newest first along the chain; the caller gets them in the order they came.
  const std::size_t first = pairs.size();
  for (; i != 0; i = FEntries[i - 1].Previous) {
    const TEntry& e = FEntries[i - 1];
    pairs.push_back({FStrings.Get(e.Address), FTargets[e.Target]});
  }
  std::reverse(pairs.begin() + static_cast<std::ptrdiff_t>(first), pairs.end());
  return true;
}

bool TVekMappingCache::HasFile(std::u16string_view fileUrl) const {
  return FFiles.find(fileUrl) != FFiles.end();
}

void TVekMappingCache::ClearAll() {
  FStrings.Clear();
  FEntries = {};
  FIndex.Clear();
  FCompact = true;
  FTargets = {};
  FTargetIds = {};
  FFiles = {};
  FLastKey.clear();
  FLastFile = FFiles.end();
  FLastTarget = 0;
  FFilePairs = {};
  ++FFileGeneration;
}

std::size_t TVekMappingCache::MemorySize() const {
  std::size_t bytes =
      FStrings.MemorySize() + FIndex.MemorySize() + FEntries.capacity() * sizeof(TEntry) +
      FFilePairs.capacity() * sizeof(std::uint32_t) + MapMemory(FFiles) + MapMemory(FTargetIds);
  for (const std::u16string& t : FTargets) bytes += sizeof(t) + t.capacity() * sizeof(char16_t);
  return bytes;
}

void TVekInfoCache::Add(std::u16string_view fileUrl, std::u16string_view key,
                        std::u16string_view label) {
  if (FFiles.find(fileUrl) == FFiles.end()) {
    FFiles.emplace(std::u16string(fileUrl), static_cast<std::uint32_t>(FFiles.size()));
    ++FFileGeneration;
  }
  FEntries.push_back({FStrings.Add(key), FStrings.Add(label), 0});
  FIndex.Add(FStrings, FEntries, static_cast<std::uint32_t>(FEntries.size() - 1));
  FCompact = false;
}

int TVekInfoCache::KeyCount() {
  Compact();
  return FIndex.KeyCount();
}

void TVekInfoCache::Compact() {
  if (FCompact) return;
  FIndex.Flush(FStrings, FEntries);
  FEntries.shrink_to_fit();
  FStrings.Shrink();
  FCompact = true;
}

bool TVekInfoCache::Lookup(std::u16string_view key, std::u16string& label) {
  label.clear();
  if (FLimit >= 0 && EntryCount() > FLimit) {
    ClearAll();
    return false;
  }
  Compact();
  std::uint32_t i = FIndex.Find(FStrings, FEntries, key);
  if (i == 0) return false;
  // The first one stored: the end of the chain.
  while (FEntries[i - 1].Previous != 0) i = FEntries[i - 1].Previous;
  label = FStrings.Get(FEntries[i - 1].Label);
  return true;
}

bool TVekInfoCache::HasFile(std::u16string_view fileUrl) const {
  return FFiles.find(fileUrl) != FFiles.end();
}

void TVekInfoCache::ClearAll() {
  FStrings.Clear();
  FEntries = {};
  FIndex.Clear();
  FCompact = true;
  FFiles = {};
  ++FFileGeneration;
}

std::size_t TVekInfoCache::MemorySize() const {
  return FStrings.MemorySize() + FEntries.capacity() * sizeof(TEntry) + FIndex.MemorySize() +
         MapMemory(FFiles);
}
