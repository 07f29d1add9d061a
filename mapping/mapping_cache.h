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
#include <memory>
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

// Storage that grows a block at a time: what it holds never moves, so
// growing copies nothing, and only the last block is partly unused.
template <class T, unsigned Shift>
class TVekBlockStore {
 public:
  static constexpr std::size_t kBlock = std::size_t{1} << Shift;

  T& operator[](std::size_t i) { return FBlocks[i >> Shift][i & (kBlock - 1)]; }
  const T& operator[](std::size_t i) const { return FBlocks[i >> Shift][i & (kBlock - 1)]; }
  std::size_t size() const { return FSize; }
  bool empty() const { return FSize == 0; }
  // A new last element, to be filled in.
  T& emplace_back() {
    if ((FSize >> Shift) == FBlocks.size())
      FBlocks.push_back(std::make_unique_for_overwrite<T[]>(kBlock));
    T& value = FBlocks[FSize >> Shift][FSize & (kBlock - 1)];
    ++FSize;
    return value;
  }
  void clear() {
    FBlocks = std::vector<std::unique_ptr<T[]>>();
    FSize = 0;
  }
  std::size_t MemorySize() const {
    return FBlocks.size() * kBlock * sizeof(T) + FBlocks.capacity() * sizeof(FBlocks[0]);
  }

 private:
  std::vector<std::unique_ptr<T[]>> FBlocks;
  std::size_t FSize = 0;
};

// Packed strings, addressed by a small reference.
//
// The strings a cache keeps of one kind (keys, addresses) mostly begin
// alike. The first string that starts in a block is stored in full; a later
// one in the same block that begins as that one does is stored as the
// length of the beginning they share and the rest.
class TVekPackedStrings {
 public:
  struct TRef {
    std::uint32_t Offset = 0;
    // Top bit: stored with two bytes a unit; the next: stored as a shared
    // beginning and the rest.
    std::uint32_t Length = 0;
    bool operator==(const TRef&) const = default;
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
  std::size_t MemorySize() const;

 private:
  static constexpr std::uint32_t kWide = 0x80000000u;
  static constexpr std::uint32_t kShared = 0x40000000u;
  static constexpr std::uint32_t kLength = 0x3FFFFFFFu;
  // Units in blocks that never move; a string lies within one run of
  // blocks, so that it can be read as one array.
  template <class TUnit>
  class TUnits {
   public:
    static constexpr unsigned kShift = 14;
    static constexpr std::size_t kBlock = std::size_t{1} << kShift;

    // Room for n units: the offset where they start.
    std::uint32_t Append(std::size_t n) {
      const std::uint64_t start = FEnd;
      if (start + n > Filled()) return NewRun(n);
      FEnd = start + n;
      return static_cast<std::uint32_t>(start);
    }
    // Whether n units fit in the block the next unit goes to.
    bool FitsInBlock(std::size_t n) const {
      return FEnd < Filled() && (FEnd & (kBlock - 1)) + n <= kBlock;
    }
    // The block the next unit goes to.
    std::size_t CurrentBlock() const { return static_cast<std::size_t>(FEnd >> kShift); }
    std::size_t BlockCount() const { return FBlocks.size(); }
    // Gives back the last n units appended.
    void Unappend(std::size_t n);
    TUnit* At(std::uint32_t offset) { return FBlocks[offset >> kShift] + (offset & (kBlock - 1)); }
    const TUnit* At(std::uint32_t offset) const {
      return FBlocks[offset >> kShift] + (offset & (kBlock - 1));
    }
    void Clear();
    std::size_t MemorySize() const { return FBlocks.size() * kBlock * sizeof(TUnit); }

   private:
    std::uint64_t Filled() const { return static_cast<std::uint64_t>(FBlocks.size()) << kShift; }
    std::uint32_t NewRun(std::size_t n);

    // A string longer than a block gets a run of blocks in one piece.
    std::vector<TUnit*> FBlocks;
    std::vector<std::unique_ptr<TUnit[]>> FPieces;
    std::uint64_t FEnd = 0;
  };
  // A narrow string as the beginning it shares and the rest.
  struct TPieces {
    const unsigned char* Head;
    std::uint32_t HeadLength;
    const unsigned char* Tail;
    std::uint32_t TailLength;
  };
  TPieces Pieces(TRef ref) const;
  TRef AddWide(std::u16string_view s);

  TUnits<unsigned char> FNarrow;
  TUnits<char16_t> FWide;
  // For each narrow block, the string stored in full that began in it
  // first, if any (length 0: none).
  std::vector<TRef> FAnchors;
};

// Open addressing over keys: each slot names the newest entry of one key,
// and every entry names the one of its key before it, so the entries of a
// key are found without a search however many keys there are. Entries are
// linked in a batch before the next lookup: the table grows at most once
// for a whole file, and the slots are fetched from memory ahead of use.
class TVekKeyIndex {
 public:
  // Links in the entries added since the last call, in the order they came;
  // newKeys bounds the number of keys among them. Until then an entry's
  // Previous holds the hash of its key.
  template <class TEntries>
  void Link(const TVekPackedStrings& strings, TEntries& entries, std::size_t newKeys);
  // The newest entry with key (index + 1), or 0. Link first.
  template <class TEntries>
  std::uint32_t Find(const TVekPackedStrings& strings, const TEntries& entries,
                     std::u16string_view key) const;
  int KeyCount() const { return FKeyCount; }
  void Clear();
  std::size_t MemorySize() const { return FSlots.capacity() * sizeof(TSlot); }

 private:
  struct TSlot {
    std::uint32_t Head;  // entry index + 1; 0 for a free slot
    std::uint32_t Hash;  // of the key, so that probing and growing read no string
  };
  std::uint32_t Home(std::uint32_t hash) const {
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(hash) * FSlots.size()) >> 32);
  }
  // A table of size slots holding the keys the table holds now.
  void Rebuild(std::size_t size);
  template <class TEntries>
  void LinkOne(const TVekPackedStrings& strings, TEntries& entries, std::uint32_t i,
               std::uint32_t hash);

  std::vector<TSlot> FSlots;
  std::uint32_t FLinked = 0;  // entries linked in so far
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
  // Links in what came since the last lookup.
  void Compact();

  TVekPackedStrings FKeys;
  TVekPackedStrings FStrings;           // the addresses
  TVekBlockStore<TEntry, 10> FEntries;  // in the order they came
  // The key of the last entry: the items of a sequence share its text.
  TVekPackedStrings::TRef FLastKeyRef;
  std::uint32_t FLastKeyHash = 0;
  std::size_t FNewKeys = 0;  // keys stored since the last lookup
  TVekKeyIndex FIndex;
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

  TVekPackedStrings FKeys;
  TVekPackedStrings FStrings;  // the labels
  TVekBlockStore<TEntry, 10> FEntries;
  std::size_t FNewKeys = 0;
  TVekKeyIndex FIndex;
  std::map<std::u16string, std::uint32_t, std::less<>> FFiles;
  // The file of the last entry: a file's entries come one after the other.
  std::map<std::u16string, std::uint32_t, std::less<>>::iterator FLastFile = FFiles.end();
  std::uint64_t FFileGeneration = 0;
  int FLimit = -1;
};
