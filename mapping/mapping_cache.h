#pragma once
// The memory caches of mapping and info files: everything a file held, kept
// once it has been read so that later questions need no file.
//
// Strings are kept packed: one byte a code unit when every unit of a string
// is below U+0100 (addresses and URNs nearly always are), two otherwise. A
// cache therefore takes less memory than the text of the files it holds.
// Entries are kept sorted by key (equal keys in the order they came), so a
// lookup is a bisection; entries added since the last lookup are sorted and
// merged in by the next one.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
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
  void Clear();
  // Gives back the storage that growing left unused.
  void Shrink();
  std::size_t MemorySize() const;

 private:
  static constexpr std::uint32_t kWide = 0x80000000u;
  std::vector<char> FNarrow;
  std::vector<char16_t> FWide;
};

class TVekMappingCache {
 public:
  void Add(std::u16string_view key, std::u16string_view fileUrl,
           const TVekMappingCacheObject& pair);
  // Appends the key's pairs in the order they were added. With a limit of 0
  // or more, more distinct keys than the limit empty the cache first, and
  // the answer is false.
  bool Lookup(std::u16string_view key, TVekMappingPairs& pairs);
  bool HasFile(std::u16string_view fileUrl) const;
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
    std::uint32_t File;
  };
  void Merge();

  TVekPackedStrings FStrings;
  std::vector<TEntry> FEntries;  // sorted by key, stable
  std::vector<TEntry> FPending;  // added since the last merge
  std::vector<std::u16string> FTargets;
  std::unordered_map<std::u16string, std::uint32_t> FTargetIds;
  // The files that contributed, with the number of pairs each gave.
  std::map<std::u16string, std::uint32_t, std::less<>> FFiles;
  std::vector<std::uint32_t> FFilePairs;
  int FKeyCount = 0;
  int FLimit = -1;
};

class TVekInfoCache {
 public:
  void Add(std::u16string_view fileUrl, std::u16string_view key, std::u16string_view label);
  // The first label stored under key. With a limit of 0 or more, more
  // entries than the limit empty the cache first, and the answer is false.
  bool Lookup(std::u16string_view key, std::u16string& label);
  bool HasFile(std::u16string_view fileUrl) const;
  void ClearAll();
  int Limit() const { return FLimit; }
  void SetLimit(int limit) { FLimit = limit; }

  int EntryCount() const { return static_cast<int>(FEntries.size() + FPending.size()); }
  std::size_t MemorySize() const;

 private:
  struct TEntry {
    TVekPackedStrings::TRef Key;
    TVekPackedStrings::TRef Label;
  };
  void Merge();

  TVekPackedStrings FStrings;
  std::vector<TEntry> FEntries;
  std::vector<TEntry> FPending;
  std::map<std::u16string, std::uint32_t, std::less<>> FFiles;
  int FLimit = -1;
};
