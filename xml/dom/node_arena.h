#pragma once
// The pages a document allocates its nodes from. Allocation bumps a pointer;
// a node freed on its own goes onto a free list of its size and is reused, so
// building and dropping nodes never returns to the general heap until the
// whole arena is released.
//
// The arena can visit every block in use, which is how a document destroys
// all its nodes without keeping a list of them. To tell blocks in use from
// free ones it relies on one rule: a block in use starts with a pointer (a
// node's virtual table), which is never the odd mark a free block starts
// with.
//
// Every page starts at a multiple of kPageAlignment with a header that
// holds the arena's owner, so that a node finds its document from its own
// address (TdomNode::ownerDocument); the header looks like a free block to
// the walk.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

class TdomNodeArena {
 public:
  static constexpr size_t kGranule = alignof(void*);
  static constexpr size_t kMaxSize = 512;
  // A small document takes small pages; once it has grown past
  // kSmallPages of them, it takes large pages, which the system may back
  // with huge pages: far fewer page faults.
  static constexpr size_t kPageSize = 64 * 1024;
  static constexpr size_t kLargePageSize = 2 * 1024 * 1024;
  static constexpr size_t kSmallPages = 16;
  static constexpr size_t kPageAlignment = kLargePageSize;
  // The bytes of a page before its first block.
  static constexpr size_t kPageHeaderSize = 3 * sizeof(void*);

  // owner is what the pages' headers hold.
  explicit TdomNodeArena(const void* owner = nullptr) : FOwner(owner) {}
  TdomNodeArena(const TdomNodeArena&) = delete;
  TdomNodeArena& operator=(const TdomNodeArena&) = delete;

  // size must not exceed kMaxSize. granted is the size of the block given,
  // which may be a freed block a little larger than size: what it must be
  // deallocated and walked with.
  void* allocate(size_t size, size_t& granted) {
#if !defined(__SANITIZE_ADDRESS__)
    // The usual case inline: no free block of the size, room in the page.
    // (Under AddressSanitizer every block goes the full way, which poisons.)
    size = roundUp(size);
    assert(size >= sizeof(FreeItem) && size <= kMaxSize);
    if (!(FFreeSizes >> (size / kGranule - 1) & kLargerMask) &&
        static_cast<size_t>(FEnd - FCurrent) >= size) {
      void* p = FCurrent;
      FCurrent += size;
      granted = size;
      return p;
    }
#endif
    return allocateSlow(size, granted);
  }

  void deallocate(void* p, size_t size);
  // Drops every page; memory handed out before must no longer be used.
  void releaseAll();
  // Calls visit(block) for every block in use; visit answers the size the
  // block was allocated with and may destroy what it holds (not allocate or
  // free through the arena).
  template <class Visit>
  void forEachInUse(Visit&& visit);
  // Bytes held in pages.
  size_t bytes() const { return FBytes; }
  ~TdomNodeArena() { releaseAll(); }
  // Gives the pages that released arenas keep for the next ones back to the
  // system (for a measurement of what one document takes).
  static void releasePooledPages();

 private:
  friend class TdomTextArena;
  struct TPage {
    std::byte* start;
    size_t size;
  };
  void* allocateSlow(size_t size, size_t& granted);
  // Freed blocks a request may take when none of its own size is free: up
  // to this many granules larger, so that nodes of one kind replacing nodes
  // of another (references expanded into text) reuse their memory.
  static constexpr size_t kLargerBy = 3;
  static constexpr std::uint64_t kLargerMask = (std::uint64_t{1} << (kLargerBy + 1)) - 1;
  static_assert(kMaxSize / kGranule <= 64, "one bit for each size of free list");
  static std::byte* allocateSmallPage();
  static std::byte* allocateLargePage();
  // A large page is made present a piece at a time, ahead of its use, in
  // one call instead of a page fault for each of its system pages; the
  // piece's end.
  static constexpr size_t kPopulateStep = 256 * 1024;
  static std::byte* populate(std::byte* from, std::byte* limit);
  static void freePage(const TPage& page);
  static constexpr std::uintptr_t kFreeMark = 1;
  // A page header: the mark, the owner where a free block has its next, and
  // the header's size.
  static constexpr std::uintptr_t kHeaderMark = 3;
  struct FreeItem {
    std::uintptr_t mark;  // kFreeMark, where a block in use has a pointer
    FreeItem* next;
    size_t size;
  };
  static_assert(sizeof(FreeItem) <= 32, "the smallest node holds a free item");
  static_assert(sizeof(FreeItem) == kPageHeaderSize, "a header reads as a free item");

  static constexpr size_t roundUp(size_t size) {
    return (size + kGranule - 1) / kGranule * kGranule;
  }
  // Answers whether the block at p is free, and its size when it is.
  static bool isFree(const std::byte* p, size_t& size) {
#if !defined(__SANITIZE_ADDRESS__)
    // Inline, as a walk over every block asks it of each one.
    std::uintptr_t mark;
    std::memcpy(&mark, p, sizeof mark);
    // Either mark: a pointer in use is even.
    if ((mark | 2) != kHeaderMark) return false;
    std::memcpy(&size, p + offsetof(FreeItem, size), sizeof size);
    return true;
#else
    return isFreePoisoned(p, size);
#endif
  }
  // isFree where a free block is poisoned.
  static bool isFreePoisoned(const std::byte* p, size_t& size);

  const void* FOwner;
  std::vector<TPage> FPages;
  size_t FBytes = 0;
  // Where the last block of each full page ends.
  std::vector<std::byte*> FPageEnds;
  std::byte* FCurrent = nullptr;
  // The end of what is present of the current page, and of the page.
  std::byte* FEnd = nullptr;
  std::byte* FPageEnd = nullptr;
  std::array<FreeItem*, kMaxSize / kGranule + 1> FFree{};
  // Bit n - 1 set while the free list of n granules holds a block.
  std::uint64_t FFreeSizes = 0;
};

template <class Visit>
void TdomNodeArena::forEachInUse(Visit&& visit) {
  for (size_t i = 0; i < FPages.size(); ++i) {
    std::byte* p = FPages[i].start;
    std::byte* end = i < FPageEnds.size() ? FPageEnds[i] : FCurrent;
    while (p < end) {
      size_t size;
      if (!isFree(p, size)) size = roundUp(visit(static_cast<void*>(p)));
      p += size;
    }
  }
}

// The units of the texts and attribute values a document makes: bump
// allocation from pages of the same pool as the nodes', nothing freed until
// the whole arena is released. A long text gets a block of its own.
class TdomTextArena {
 public:
  TdomTextArena() = default;
  TdomTextArena(const TdomTextArena&) = delete;
  TdomTextArena& operator=(const TdomTextArena&) = delete;
  ~TdomTextArena() { releaseAll(); }

  // A copy of the units that stays until releaseAll.
  const char16_t* store(const char16_t* units, size_t length) {
    const size_t bytes = length * sizeof(char16_t);
#if !defined(__SANITIZE_ADDRESS__)
    if (static_cast<size_t>(FEnd - FCurrent) < bytes) return storeSlow(units, length);
#else
    return storeSlow(units, length);
#endif
    auto* out = reinterpret_cast<char16_t*>(FCurrent);
    std::memcpy(out, units, bytes);
    FCurrent += bytes;
    return out;
  }
  // Appends more to units stored last, in place, when they end where the
  // next store would begin and the page has room; false otherwise.
  bool extend(const char16_t* units, size_t length, const char16_t* more, size_t moreLength) {
    const size_t bytes = moreLength * sizeof(char16_t);
    if (reinterpret_cast<const std::byte*>(units + length) != FCurrent ||
        (static_cast<size_t>(FEnd - FCurrent) < bytes && !reach(bytes)))
      return false;
    extendSlow(more, bytes);
    return true;
  }
  void releaseAll();
  size_t bytes() const { return FBytes; }

 private:
  void extendSlow(const char16_t* more, size_t bytes);
  const char16_t* storeSlow(const char16_t* units, size_t length);
  // Makes more of the current page present until bytes fit; false when the
  // page has no room for them.
  bool reach(size_t bytes);
  struct TPage {
    std::byte* start;
    size_t size;
    bool own;  // a block of one long text, not a pooled page
  };
  std::vector<TPage> FPages;
  size_t FBytes = 0;
  std::byte* FCurrent = nullptr;
  // The end of what is present of the current page, and of the page.
  std::byte* FEnd = nullptr;
  std::byte* FPageEnd = nullptr;
};
