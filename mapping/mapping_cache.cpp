#include "mapping/mapping_cache.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// The number of units, up to most, that a stored narrow string and s begin
// with alike. Sixteen units at a time where the processor allows.
std::size_t SharedBeginning(const unsigned char* stored, const char16_t* s, std::size_t most) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= most; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stored + i));
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 8));
    const int same =
        _mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(_mm_unpacklo_epi8(bytes, zero), low),
                                          _mm_cmpeq_epi16(_mm_unpackhi_epi8(bytes, zero), high)));
    if (same != 0xFFFF) return i + static_cast<std::size_t>(__builtin_ctz(~same & 0xFFFF));
  }
#endif
  while (i < most && stored[i] == s[i]) ++i;
  return i;
}

template <class TUnit>
int CompareUnits(const TUnit* a, std::size_t na, const char16_t* b, std::size_t nb) {
  const std::size_t n = std::min(na, nb);
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t x = static_cast<char16_t>(a[i]), y = b[i];
    if (x != y) return x < y ? -1 : 1;
  }
  return na == nb ? 0 : (na < nb ? -1 : 1);
}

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

// A shared beginning saves bytes only from this length on.
constexpr std::size_t kLeastShared = 4;

}  // namespace

TVekPackedStrings::TRef TVekPackedStrings::Add(std::u16string_view s) {
  if (s.empty()) return TRef{};
  if (s.size() > kLength) throw std::length_error("mapping cache string too long");
  const auto length = static_cast<std::uint32_t>(s.size());
  const std::size_t block = FNarrow.CurrentBlock();
  if (block < FAnchors.size() && FAnchors[block].Length != 0) {
    const TRef anchor = FAnchors[block];
    const std::size_t shared = SharedBeginning(
        FNarrow.At(anchor.Offset), s.data(), std::min<std::size_t>({s.size(), anchor.Length, 255}));
    const std::size_t rest = s.size() - shared;
    if (shared >= kLeastShared && FNarrow.FitsInBlock(1 + rest)) {
      const std::uint32_t offset = FNarrow.Append(1 + rest);
      unsigned char* p = FNarrow.At(offset);
      p[0] = static_cast<unsigned char>(shared);
      unsigned bits = 0;
      for (std::size_t i = 0; i < rest; ++i) {
        bits |= s[shared + i];
        p[1 + i] = static_cast<unsigned char>(s[shared + i]);
      }
      if (bits < 0x100) return TRef{offset, length | kShared};
      FNarrow.Unappend(1 + rest);
      return AddWide(s);
    }
  }
  // Narrowed and tested in one pass, which the compiler runs on many units
  // at a time; the rare wide string is stored again as it is.
  const std::uint32_t offset = FNarrow.Append(s.size());
  unsigned char* p = FNarrow.At(offset);
  unsigned bits = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    bits |= s[i];
    p[i] = static_cast<unsigned char>(s[i]);
  }
  if (bits >= 0x100) {
    FNarrow.Unappend(s.size());
    return AddWide(s);
  }
  const TRef ref{offset, length};
  const std::size_t first = offset >> TUnits<unsigned char>::kShift;
  if (FAnchors.size() < FNarrow.BlockCount()) FAnchors.resize(FNarrow.BlockCount());
  if (FAnchors[first].Length == 0) FAnchors[first] = ref;
  return ref;
}

TVekPackedStrings::TRef TVekPackedStrings::AddWide(std::u16string_view s) {
  const std::uint32_t wide = FWide.Append(s.size());
  std::copy(s.begin(), s.end(), FWide.At(wide));
  return TRef{wide, static_cast<std::uint32_t>(s.size()) | kWide};
}

TVekPackedStrings::TPieces TVekPackedStrings::Pieces(TRef ref) const {
  static constexpr unsigned char kNone[1] = {};
  const std::uint32_t length = ref.Length & kLength;
  if (length == 0) return {kNone, 0, kNone, 0};
  const unsigned char* p = FNarrow.At(ref.Offset);
  if (!(ref.Length & kShared)) return {p, length, p + length, 0};
  const std::uint32_t shared = p[0];
  const TRef anchor = FAnchors[ref.Offset >> TUnits<unsigned char>::kShift];
  return {FNarrow.At(anchor.Offset), shared, p + 1, length - shared};
}

std::u16string TVekPackedStrings::Get(TRef ref) const {
  const std::uint32_t length = ref.Length & kLength;
  if (ref.Length & kWide) return std::u16string(FWide.At(ref.Offset), length);
  const TPieces pieces = Pieces(ref);
  std::u16string s(length, u'\0');
  for (std::uint32_t i = 0; i < pieces.HeadLength; ++i) s[i] = pieces.Head[i];
  for (std::uint32_t i = 0; i < pieces.TailLength; ++i) s[pieces.HeadLength + i] = pieces.Tail[i];
  return s;
}

int TVekPackedStrings::Compare(TRef ref, std::u16string_view s) const {
  const std::uint32_t length = ref.Length & kLength;
  if (ref.Length & kWide) return CompareUnits(FWide.At(ref.Offset), length, s.data(), s.size());
  const TPieces pieces = Pieces(ref);
  const std::size_t head = std::min<std::size_t>(pieces.HeadLength, s.size());
  if (const int c = CompareUnits(pieces.Head, head, s.data(), head); c != 0) return c;
  if (s.size() < pieces.HeadLength) return 1;
  return CompareUnits(pieces.Tail, pieces.TailLength, s.data() + pieces.HeadLength,
                      s.size() - pieces.HeadLength);
}

int TVekPackedStrings::Compare(TRef a, TRef b) const { return Compare(a, Get(b)); }

bool TVekPackedStrings::Equals(TRef ref, std::u16string_view s) const {
  const std::uint32_t length = ref.Length & kLength;
  if (length != s.size()) return false;
  if (length == 0) return true;
  // Keys that are not the same mostly end differently ("...:7", "...:8"):
  // the last unit first.
  if (ref.Length & kWide) {
    const char16_t* units = FWide.At(ref.Offset);
    return units[length - 1] == s[length - 1] && SameUnits(units, s.data(), length);
  }
  const TPieces pieces = Pieces(ref);
  const unsigned char last =
      pieces.TailLength ? pieces.Tail[pieces.TailLength - 1] : pieces.Head[pieces.HeadLength - 1];
  return last == s[length - 1] && SameUnits(pieces.Head, s.data(), pieces.HeadLength) &&
         SameUnits(pieces.Tail, s.data() + pieces.HeadLength, pieces.TailLength);
}

namespace {

template <class TUnit>
std::uint64_t Chunk(const TUnit* p) {
  return static_cast<std::uint64_t>(static_cast<std::uint16_t>(p[0])) |
         static_cast<std::uint64_t>(static_cast<std::uint16_t>(p[1])) << 16 |
         static_cast<std::uint64_t>(static_cast<std::uint16_t>(p[2])) << 32 |
         static_cast<std::uint64_t>(static_cast<std::uint16_t>(p[3])) << 48;
}

// Four code units at a time, in two lanes that do not wait for each other.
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

std::uint32_t TVekPackedStrings::Hash(TRef ref) const { return Hash(Get(ref)); }

void TVekPackedStrings::Clear() {
  FNarrow.Clear();
  FWide.Clear();
  FAnchors = {};
}

std::size_t TVekPackedStrings::MemorySize() const {
  return FNarrow.MemorySize() + FWide.MemorySize() + FAnchors.capacity() * sizeof(TRef);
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
  if (FEntries.empty() || !FKeys.Equals(FLastKeyRef, key)) {
    FLastKeyRef = FKeys.Add(key);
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
  FIndex.Link(FKeys, FEntries, FNewKeys);
  FNewKeys = 0;
}

bool TVekMappingCache::Lookup(std::u16string_view key, TVekMappingPairs& pairs) {
  Compact();
  if (FLimit >= 0 && FIndex.KeyCount() > FLimit) {
    ClearAll();
    return false;
  }
  std::uint32_t i = FIndex.Find(FKeys, FEntries, key);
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
  FKeys.Clear();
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
  std::size_t bytes = FKeys.MemorySize() + FStrings.MemorySize() + FIndex.MemorySize() +
                      FEntries.MemorySize() + FFilePairs.capacity() * sizeof(std::uint32_t) +
                      MapMemory(FFiles) + MapMemory(FTargetIds);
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
  entry.Key = FKeys.Add(key);
  entry.Label = FStrings.Add(label);
  entry.Previous = TVekPackedStrings::Hash(key);
  ++FNewKeys;
}

int TVekInfoCache::KeyCount() {
  Compact();
  return FIndex.KeyCount();
}

void TVekInfoCache::Compact() {
  FIndex.Link(FKeys, FEntries, FNewKeys);
  FNewKeys = 0;
}

bool TVekInfoCache::Lookup(std::u16string_view key, std::u16string& label) {
  label.clear();
  if (FLimit >= 0 && EntryCount() > FLimit) {
    ClearAll();
    return false;
  }
  Compact();
  std::uint32_t i = FIndex.Find(FKeys, FEntries, key);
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
  FKeys.Clear();
  FStrings.Clear();
  FEntries.clear();
  FNewKeys = 0;
  FIndex.Clear();
  FFiles = {};
  FLastFile = FFiles.end();
  ++FFileGeneration;
}

std::size_t TVekInfoCache::MemorySize() const {
  return FKeys.MemorySize() + FStrings.MemorySize() + FEntries.MemorySize() + FIndex.MemorySize() +
         MapMemory(FFiles);
}
