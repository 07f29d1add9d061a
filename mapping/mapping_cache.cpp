#include "mapping/mapping_cache.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

template <class TUnit>
std::uint32_t TVekPackedStrings::TUnits<TUnit>::NewRun(std::size_t n) {
  // A new run of blocks; the rest of the last one stays unused.
  const std::uint64_t start = static_cast<std::uint64_t>(FBlocks.size()) << kShift;
  const std::size_t blocks = std::max<std::size_t>(1, (n + kBlock - 1) / kBlock);
  if (start + blocks * kBlock > 0xFFFFFFFFull) throw std::length_error("mapping cache is full");
  FPieces.push_back(std::make_unique_for_overwrite<TUnit[]>(blocks * kBlock));
  for (std::size_t i = 0; i < blocks; ++i) FBlocks.push_back(FPieces.back().get() + i * kBlock);
  FEnd = start + n;
  return static_cast<std::uint32_t>(start);
}

template <class TUnit>
void TVekPackedStrings::TUnits<TUnit>::Unappend(std::size_t n) {
  FEnd -= n;
}

template <class TUnit>
void TVekPackedStrings::TUnits<TUnit>::Clear() {
  FBlocks = {};
  FPieces = std::vector<std::unique_ptr<TUnit[]>>();
  FEnd = 0;
}

TVekPackedStrings::TRef TVekPackedStrings::Add(std::u16string_view s) {
  if (s.empty()) return TRef{};
  const auto length = static_cast<std::uint32_t>(s.size());
  // Narrowed and tested in one pass, which the compiler runs on many units
  // at a time; the rare wide string is stored again as it is.
  const std::uint32_t offset = FNarrow.Append(s.size());
  unsigned char* p = FNarrow.At(offset);
  unsigned bits = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    bits |= s[i];
    p[i] = static_cast<unsigned char>(s[i]);
  }
  if (bits < 0x100) return TRef{offset, length};
  FNarrow.Unappend(s.size());
  const std::uint32_t wide = FWide.Append(s.size());
  std::copy(s.begin(), s.end(), FWide.At(wide));
  return TRef{wide, length | kWide};
}

std::u16string TVekPackedStrings::Get(TRef ref) const {
  const std::uint32_t length = ref.Length & ~kWide;
  if (ref.Length & kWide) return std::u16string(WideUnits(ref), length);
  std::u16string s(length, u'\0');
  const unsigned char* p = NarrowUnits(ref);
  for (std::uint32_t i = 0; i < length; ++i) s[i] = p[i];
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
  if (ref.Length & kWide) return CompareUnits(WideUnits(ref), length, s.data(), s.size());
  return CompareUnits(NarrowUnits(ref), length, s.data(), s.size());
}

int TVekPackedStrings::Compare(TRef a, TRef b) const {
  const std::uint32_t lb = b.Length & ~kWide;
  if (b.Length & kWide) return Compare(a, std::u16string_view(WideUnits(b), lb));
  const std::uint32_t la = a.Length & ~kWide;
  const unsigned char* nb = NarrowUnits(b);
  if (a.Length & kWide) return CompareUnits(WideUnits(a), la, nb, lb);
  return CompareUnits(NarrowUnits(a), la, nb, lb);
}

namespace {

// Without an early exit, so that the compiler compares many units at a time.
// Units of the same width, so that nothing widens them.
template <class TUnit>
bool SameUnits(const TUnit* a, const char16_t* b, std::size_t n) {
  std::uint16_t differ = 0;
  for (std::size_t i = 0; i < n; ++i)
    differ |= static_cast<std::uint16_t>(static_cast<char16_t>(a[i]) ^ b[i]);
  return differ == 0;
}

// Equality alone, which the cache asks for every pair it is given.
bool SameText(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}

}  // namespace

bool TVekPackedStrings::Equals(TRef ref, std::u16string_view s) const {
  const std::uint32_t length = ref.Length & ~kWide;
  if (length != s.size()) return false;
  if (length == 0) return true;
  // Keys that are not the same mostly end differently ("...:7", "...:8"):
  // the last unit first.
  if (ref.Length & kWide) {
    const char16_t* units = WideUnits(ref);
    return units[length - 1] == s[length - 1] && SameUnits(units, s.data(), length);
  }
  const unsigned char* units = NarrowUnits(ref);
  return units[length - 1] == s[length - 1] && SameUnits(units, s.data(), length);
}

namespace {

template <class TUnit>
std::uint64_t Chunk(const TUnit* p) {
  return static_cast<std::uint64_t>(static_cast<std::uint16_t>(p[0])) |
         static_cast<std::uint64_t>(static_cast<std::uint16_t>(p[1])) << 16 |
         static_cast<std::uint64_t>(static_cast<std::uint16_t>(p[2])) << 32 |
         static_cast<std::uint64_t>(static_cast<std::uint16_t>(p[3])) << 48;
}

// Four code units at a time, in two lanes that do not wait for each other,
// the same for both forms of a string.
template <class TUnit>
std::uint32_t HashUnits(const TUnit* p, std::size_t n) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n, g = 0xC2B2AE3D27D4EB4Full;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    h = (h ^ Chunk(p + i)) * 0xFF51AFD7ED558CCDull;
    g = (g ^ Chunk(p + i + 4)) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 29;
    g ^= g >> 29;
  }
  h ^= g * 0x9E3779B97F4A7C15ull;
  if (i + 4 <= n) {
    h = (h ^ Chunk(p + i)) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 29;
    i += 4;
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
  if (ref.Length & kWide) return HashUnits(WideUnits(ref), length);
  return HashUnits(NarrowUnits(ref), length);
}

void TVekPackedStrings::Clear() {
  FNarrow.Clear();
  FWide.Clear();
}

std::size_t TVekPackedStrings::MemorySize() const {
  return FNarrow.MemorySize() + FWide.MemorySize();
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
    std::uint32_t slot = Home(s.Hash);
    while (FSlots[slot].Head != 0) slot = slot + 1 == n ? 0 : slot + 1;
    FSlots[slot] = s;
  }
}

template <class TEntries>
void TVekKeyIndex::LinkOne(const TVekPackedStrings& strings, TEntries& entries, std::uint32_t i,
                           std::uint32_t hash) {
  const auto size = static_cast<std::uint32_t>(FSlots.size());
  auto& entry = entries[i];
  for (std::uint32_t slot = Home(hash);; slot = slot + 1 == size ? 0 : slot + 1) {
    TSlot& s = FSlots[slot];
    if (s.Head != 0) {
      if (s.Hash != hash) continue;
      const TVekPackedStrings::TRef other = entries[s.Head - 1].Key;
      // The items of a sequence share one stored key.
      if (other != entry.Key && strings.Compare(other, entry.Key) != 0) continue;
    } else {
      ++FKeyCount;
    }
    entry.Previous = s.Head;
    s = TSlot{i + 1, hash};
    return;
  }
}

template <class TEntries>
void TVekKeyIndex::Link(const TVekPackedStrings& strings, TEntries& entries, std::size_t newKeys) {
  const auto end = static_cast<std::uint32_t>(entries.size());
  if (FLinked >= end) return;
  // Two thirds full at most, so that a probe ends soon.
  const std::size_t most = static_cast<std::size_t>(FKeyCount) + newKeys;
  if (3 * most > 2 * FSlots.size())
    Rebuild(std::max<std::size_t>({16, most + most / 2 + 1, FSlots.size() + FSlots.size() / 2}));
  // Until it is linked in, an entry holds its key's hash where the link
  // goes: the hash was taken while the key was at hand, and the key's text
  // need not be read again. A batch of slots is fetched from memory ahead.
  constexpr std::uint32_t kAhead = 16;
  for (std::uint32_t base = FLinked; base < end; base += kAhead) {
    const std::uint32_t n = std::min(kAhead, end - base);
    for (std::uint32_t j = 0; j < n; ++j)
      __builtin_prefetch(&FSlots[Home(entries[base + j].Previous)], 1);
    for (std::uint32_t j = 0; j < n; ++j)
      LinkOne(strings, entries, base + j, entries[base + j].Previous);
  }
  FLinked = end;
}

template <class TEntries>
std::uint32_t TVekKeyIndex::Find(const TVekPackedStrings& strings, const TEntries& entries,
                                 std::u16string_view key) const {
  if (FSlots.empty()) return 0;
  const auto size = static_cast<std::uint32_t>(FSlots.size());
  const std::uint32_t hash = TVekPackedStrings::Hash(key);
  for (std::uint32_t slot = Home(hash);; slot = slot + 1 == size ? 0 : slot + 1) {
    const TSlot& s = FSlots[slot];
    if (s.Head == 0) return 0;
    if (s.Hash == hash && strings.Equals(entries[s.Head - 1].Key, key)) return s.Head;
  }
}

void TVekKeyIndex::Clear() {
  FSlots = {};
  FLinked = 0;
  FKeyCount = 0;
}

void TVekMappingCache::Add(std::u16string_view key, std::u16string_view fileUrl,
                           std::u16string_view address, std::u16string_view target) {
  // A file's pairs come one after the other, all with the file's target:
  // the last file and target are looked up once.
  if (FLastFile == FFiles.end() || !SameText(FLastFile->first, fileUrl)) {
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
  if (FTargets.empty() || !SameText(FTargets[FLastTarget], target)) {
    auto known = FTargetIds.find(target);
    if (known == FTargetIds.end()) {
      known =
          FTargetIds.emplace(std::u16string(target), static_cast<std::uint32_t>(FTargets.size()))
              .first;
      FTargets.emplace_back(target);
    }
    FLastTarget = known->second;
  }
  if (FEntries.empty() || !FStrings.Equals(FLastKeyRef, key)) {
    FLastKeyRef = FStrings.Add(key);
    FLastKeyHash = TVekPackedStrings::Hash(key);
    ++FNewKeys;
  }
  if (FEntries.size() >= 0xFFFFFFFFu) throw std::length_error("mapping cache is full");
  TEntry& entry = FEntries.emplace_back();
  entry.Key = FLastKeyRef;
  entry.Address = FStrings.Add(address);
  entry.Target = FLastTarget;
  entry.Previous = FLastKeyHash;
}

int TVekMappingCache::KeyCount() {
  Compact();
  return FIndex.KeyCount();
}

void TVekMappingCache::Compact() {
  FIndex.Link(FStrings, FEntries, FNewKeys);
  FNewKeys = 0;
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
  FEntries.clear();
  FNewKeys = 0;
  FIndex.Clear();
  FTargets = {};
  FTargetIds = {};
  FFiles = {};
  FLastFile = FFiles.end();
  FLastTarget = 0;
  FFilePairs = {};
  ++FFileGeneration;
}

std::size_t TVekMappingCache::MemorySize() const {
  std::size_t bytes = FStrings.MemorySize() + FIndex.MemorySize() + FEntries.MemorySize() +
                      FFilePairs.capacity() * sizeof(std::uint32_t) + MapMemory(FFiles) +
                      MapMemory(FTargetIds);
  for (const std::u16string& t : FTargets) bytes += sizeof(t) + t.capacity() * sizeof(char16_t);
  return bytes;
}

void TVekInfoCache::Add(std::u16string_view fileUrl, std::u16string_view key,
                        std::u16string_view label) {
  if (FLastFile == FFiles.end() || !SameText(FLastFile->first, fileUrl)) {
    FLastFile = FFiles.find(fileUrl);
    if (FLastFile == FFiles.end()) {
      FLastFile =
          FFiles.emplace(std::u16string(fileUrl), static_cast<std::uint32_t>(FFiles.size())).first;
      ++FFileGeneration;
    }
  }
  if (FEntries.size() >= 0xFFFFFFFFu) throw std::length_error("info cache is full");
  TEntry& entry = FEntries.emplace_back();
  entry.Key = FStrings.Add(key);
  entry.Label = FStrings.Add(label);
  entry.Previous = TVekPackedStrings::Hash(key);
  ++FNewKeys;
}

int TVekInfoCache::KeyCount() {
  Compact();
  return FIndex.KeyCount();
}

void TVekInfoCache::Compact() {
  FIndex.Link(FStrings, FEntries, FNewKeys);
  FNewKeys = 0;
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
  FEntries.clear();
  FNewKeys = 0;
  FIndex.Clear();
  FFiles = {};
  FLastFile = FFiles.end();
  ++FFileGeneration;
}

std::size_t TVekInfoCache::MemorySize() const {
  return FStrings.MemorySize() + FEntries.MemorySize() + FIndex.MemorySize() + MapMemory(FFiles);
}
