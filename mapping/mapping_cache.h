#pragma once
// The memory caches of mapping and info files: everything a file held, kept
// once it has been read so that later questions need no file.
//
// Strings are kept packed: one byte a code unit when every unit of a string
// is below U+0100 (addresses and URNs nearly always are), two otherwise. A
// cache therefore takes less memory than the text of the files it holds.
// A hash index over the keys makes a lookup cost a few memory reads however
// many files and keys the cache holds.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// One pair read from a mapping file: the resolved address and the file's
// target attribute (a mapping identifier or a role identifier).
struct TVekMappingCacheObject {
  std::u16string Address;
  std::u16string Target;
  bool operator==(const TVekMappingCacheObject&) const = default;
};
using TVekMappingPairs = std::vector<TVekMappingCacheObject>;

// Packed strings, addressed by a small reference.
class TVekPackedStrings {
 public:
  struct TRef {
    std::uint32_t Offset = 0;
    std::uint32_t Length = 0;  // top bit: stored with two bytes a unit
  };

  TRef Add(std::u16string_view s);
  std::u16string Get(TRef ref) const;
  // Code-unit order, as the catalogs sort.
  int Compare(TRef ref, std::u16string_view s) const;
  int Compare(TRef a, TRef b) const;
  bool Equals(TRef ref, std::u16string_view s) const;
  // The same value for a string and its packed form.
  static std::uint32_t Hash(std::u16string_view s);
  std::uint32_t Hash(TRef ref) const;
  void Clear();
  // Gives back the storage that growing left unused.
  void Shrink();
  std::size_t MemorySize() const;

 private:
  static constexpr std::uint32_t kWide = 0x80000000u;
  std::vector<char> FNarrow;
  std::vector<char16_t> FWide;
};

// Open addressing over keys: each slot names the newest entry of one key,
// and every entry names the one of its key before it, so the entries of a
// key are found without a search however many keys there are. An entry is
// linked in when the next one comes (or before a lookup): its slot has
// been fetched from memory meanwhile, while the reader walks on.
class TVekKeyIndex {
 public:
  // Entry i is the last one added; the one before it is linked in now.
  template <class TEntry>
  void Add(const TVekPackedStrings& strings, std::vector<TEntry>& entries, std::uint32_t i);
  // Links in the entry still waiting.
  template <class TEntry>
  void Flush(const TVekPackedStrings& strings, std::vector<TEntry>& entries);
  // The newest entry with key (index + 1), or 0. Flush first.
  template <class TEntry>
  std::uint32_t Find(const TVekPackedStrings& strings, const std::vector<TEntry>& entries,
                     std::u16string_view key) const;
  int KeyCount() const { return FKeyCount; }
  void Clear();
  std::size_t MemorySize() const { return FSlots.capacity() * sizeof(TSlot); }

 private:
  struct TSlot {
    std::uint32_t Head;  // entry index + 1; 0 for a free slot
    std::uint32_t Hash;  // of the key, so that probing and growing read no string
  };
  // A table of size slots holding the keys the table holds now.
  void Rebuild(std::size_t size);
  template <class TEntry>
  void Link(const TVekPackedStrings& strings, std::vector<TEntry>& entries, std::uint32_t i,
            std::uint32_t hash);

  std::vector<TSlot> FSlots;
  bool FWaiting = false;  // an entry waits to be linked in
  std::uint32_t FWaitingEntry = 0;
  std::uint32_t FWaitingHash = 0;
  TVekPackedStrings::TRef FWaitingKey;
  int FKeyCount = 0;
};

class TVekMappingCache {
 public:
  void Add(std::u16string_view key, std::u16string_view fileUrl, std::u16string_view address,
           std::u16string_view target);
  // Appends the key's pairs in the order they were added. With a limit of 0
  // or more, more distinct keys than the limit empty the cache first, and
  // the answer is false.
  bool Lookup(std::u16string_view key, TVekMappingPairs& pairs);
  bool HasFile(std::u16string_view fileUrl) const;
  // Raised whenever the set of files changes.
  std::uint64_t FileGeneration() const { return FFileGeneration; }
  void ClearAll();
  int Limit() const { return FLimit; }
  void SetLimit(int limit) { FLimit = limit; }

  int KeyCount();
  std::size_t MemorySize() const;

 private:
  struct TEntry {
    TVekPackedStrings::TRef Key;
    TVekPackedStrings::TRef Address;
    std::uint32_t Target;
    std::uint32_t Previous;  // the entry of the same key before, index + 1
  };
  // Links in what came since the last lookup and gives back what growing
  // left unused.
  void Compact();

  TVekPackedStrings FStrings;
  std::vector<TEntry> FEntries;  // in the order they came
  // The key of the last entry: the items of a sequence share its text.
  std::u16string FLastKey;
  TVekPackedStrings::TRef FLastKeyRef;
  TVekKeyIndex FIndex;
  bool FCompact = true;
  std::vector<std::u16string> FTargets;
  std::map<std::u16string, std::uint32_t, std::less<>> FTargetIds;
  // The files that contributed, with the number of pairs each gave.
  std::map<std::u16string, std::uint32_t, std::less<>> FFiles;
  std::map<std::u16string, std::uint32_t, std::less<>>::iterator FLastFile = FFiles.end();
  std::uint32_t FLastTarget = 0;
  std::vector<std::uint32_t> FFilePairs;
  std::uint64_t FFileGeneration = 0;
  int FLimit = -1;
};

class TVekInfoCache {
 public:
  void Add(std::u16string_view fileUrl, std::u16string_view key, std::u16string_view label);
  // The first label stored under key. With a limit of 0 or more, more
  // entries than the limit empty the cache first, and the answer is false.
  bool Lookup(std::u16string_view key, std::u16string& label);
  bool HasFile(std::u16string_view fileUrl) const;
  std::uint64_t FileGeneration() const { return FFileGeneration; }
  void ClearAll();
  int Limit() const { return FLimit; }
  void SetLimit(int limit) { FLimit = limit; }

  int EntryCount() const { return static_cast<int>(FEntries.size()); }
  int KeyCount();
  std::size_t MemorySize() const;

 private:
  struct TEntry {
    TVekPackedStrings::TRef Key;
    TVekPackedStrings::TRef Label;
    std::uint32_t Previous;
  };
  void Compact();

  TVekPackedStrings FStrings;
  std::vector<TEntry> FEntries;
  TVekKeyIndex FIndex;
  bool FCompact = true;
  std::map<std::u16string, std::uint32_t, std::less<>> FFiles;
  std::uint64_t FFileGeneration = 0;
  int FLimit = -1;
};
