#include "xml/dom/node_arena.h"

#include <atomic>
#include <cassert>
#include <chrono>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "xml/dom/node.h"

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#define VEK_ARENA_MAPS_PAGES 1
#else
#define VEK_ARENA_MAPS_PAGES 0
#endif

// Under AddressSanitizer the memory no node occupies is poisoned, so a freed
// node that is still used is reported like any use after free.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VEK_ARENA_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define VEK_ARENA_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define VEK_ARENA_POISON(p, n) ((void)(p), (void)(n))
#define VEK_ARENA_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

// Pages released arenas hand back, taken first by the next arena, so that a
// batch of documents touches its memory once instead of once per document
// (the system zeroes every fresh page on its first touch). Bounded, so that
// a large document's pages still go back to the system; shared by threads.
class TPagePool {
 public:
  // A pooled page of the kind, or none.
  std::byte* take(bool large) {
    std::lock_guard<std::mutex> lock(FLock);
    std::vector<std::byte*>& pages = large ? FLarge : FSmall;
    if (pages.empty()) return nullptr;
    std::byte* page = pages.back();
    pages.pop_back();
    return page;
  }
  // Empties the pool into pages.
  void takeAll(std::vector<std::byte*>& small, std::vector<std::byte*>& large) {
    std::lock_guard<std::mutex> lock(FLock);
    small.swap(FSmall);
    large.swap(FLarge);
  }
  // False when the pool of that kind is full: the caller frees the page.
  bool give(std::byte* page, bool large) {
    std::lock_guard<std::mutex> lock(FLock);
    std::vector<std::byte*>& pages = large ? FLarge : FSmall;
    if (pages.size() >= (large ? kMaxLarge : kMaxSmall)) return false;
    pages.push_back(page);
    return true;
  }

  // What one mid-size document takes: the small pages of its nodes and
  // texts, and 24 MB of large ones.
  static constexpr size_t kMaxSmall = 32;
  static constexpr size_t kMaxLarge = 12;

 private:
  std::mutex FLock;
  std::vector<std::byte*> FSmall;
  std::vector<std::byte*> FLarge;
};

// Never destroyed: an arena may be released during the program's exit.
TPagePool& Pool() {
  static TPagePool* pool = new TPagePool;
  return *pool;
}

}  // namespace

void TdomNodeArena::releasePooledPages() {
  std::vector<std::byte*> small, large;
  Pool().takeAll(small, large);
  for (std::byte* page : small) {
    VEK_ARENA_UNPOISON(page, kPageSize);
    freePage({page, kPageSize});
  }
  for (std::byte* page : large) {
    VEK_ARENA_UNPOISON(page, kLargePageSize);
    freePage({page, kLargePageSize});
  }
}

void* TdomNodeArena::allocateSlow(size_t size, size_t& granted) {
  size = roundUp(size);
  assert(size >= sizeof(FreeItem) && size <= kMaxSize);
  if (FFreeSizes >> (size / kGranule - 1) & kLargerMask) {
    for (size_t larger = size; larger <= size + kLargerBy * kGranule && larger <= kMaxSize;
         larger += kGranule) {
      FreeItem*& head = FFree[larger / kGranule];
      if (!head) continue;
      FreeItem* item = head;
      VEK_ARENA_UNPOISON(item, larger);
      head = item->next;
      if (!head) FFreeSizes &= ~(std::uint64_t{1} << (larger / kGranule - 1));
      granted = larger;
      return item;
    }
  }
  granted = size;
  // More of a large page, or the next page.
  if (static_cast<size_t>(FEnd - FCurrent) < size && FEnd != FPageEnd)
    FEnd = populate(FEnd, FPageEnd);
  if (static_cast<size_t>(FEnd - FCurrent) < size) {
    if (!FPages.empty()) FPageEnds.push_back(FCurrent);
    // Left uninitialized: every node is constructed in place.
    const bool large = FPages.size() >= kSmallPages;
    const size_t pageSize = large ? kLargePageSize : kPageSize;
    FPages.reserve(FPages.size() + 1);
    std::byte* page = Pool().take(large);
    if (!page) page = large ? allocateLargePage() : allocateSmallPage();
    FPages.push_back({page, pageSize});
    FBytes += pageSize;
    FPageEnd = page + pageSize;
    FEnd = large ? populate(page, FPageEnd) : FPageEnd;
    VEK_ARENA_POISON(page, pageSize);
    const FreeItem header{kHeaderMark, static_cast<FreeItem*>(const_cast<void*>(FOwner)),
                          kPageHeaderSize};
    VEK_ARENA_UNPOISON(page, kPageHeaderSize);
    std::memcpy(page, &header, sizeof header);
    FCurrent = page + kPageHeaderSize;
  }
  void* p = FCurrent;
  FCurrent += size;
  VEK_ARENA_UNPOISON(p, size);
  return p;
}

void TdomNodeArena::deallocate(void* p, size_t size) {
  size = roundUp(size);
  auto* item = static_cast<FreeItem*>(p);
  item->mark = kFreeMark;
  item->next = FFree[size / kGranule];
  item->size = size;
  FFree[size / kGranule] = item;
  FFreeSizes |= std::uint64_t{1} << (size / kGranule - 1);
  VEK_ARENA_POISON(item, size);
}

bool TdomNodeArena::isFreePoisoned(const std::byte* p, size_t& size) {
  // A free block is poisoned; its header is let through for this read only.
  VEK_ARENA_UNPOISON(p, sizeof(FreeItem));
  FreeItem item;
  std::memcpy(&item, p, sizeof item);
  if (item.mark != kFreeMark && item.mark != kHeaderMark) return false;
  // A header stays readable: nodes find their document through it.
  if (item.mark == kFreeMark) VEK_ARENA_POISON(p, sizeof(FreeItem));
  size = item.size;
  return true;
}

namespace {

// Pages are mapped on their own, not taken from the general heap: giving
// back a block of a page's size makes the heap sort all its small free
// blocks at once, which after a large document (every string of its nodes
// just freed) costs more than the mapping. Every page starts at a multiple
// of the alignment, where its header is (the small pages as well: address
// space is cheap, only what is touched costs).
std::byte* MapAlignedPage(size_t size, size_t alignment) {
#if VEK_ARENA_MAPS_PAGES
  void* mapped =
      mmap(nullptr, size + alignment, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  auto* begin = static_cast<std::byte*>(mapped);
  const auto address = reinterpret_cast<std::uintptr_t>(begin);
  auto* page = begin + ((alignment - address % alignment) % alignment);
  if (page > begin) munmap(begin, static_cast<size_t>(page - begin));
  std::byte* end = begin + size + alignment;
  if (end > page + size) munmap(page + size, static_cast<size_t>(end - (page + size)));
  return page;
#else
  return static_cast<std::byte*>(::operator new[](size, std::align_val_t{alignment}));
#endif
}

// Whether large pages ask the system for huge pages. They save most page
// faults; but where the system has to clear or compact memory for each on
// the spot, one costs far more than its ordinary pages would. A huge page
// that took that long to come turns them off for the rest of the process.
std::atomic<bool> gHugePages{true};
constexpr auto kSlowHugePage = std::chrono::milliseconds(2);

}  // namespace

static_assert(TdomNodeArena::kPageAlignment == kDomArenaPageAlignment);

std::byte* TdomNodeArena::allocateSmallPage() { return MapAlignedPage(kPageSize, kPageAlignment); }

// Large pages are aligned to their size so that the system can back each
// with one huge page.
std::byte* TdomNodeArena::allocateLargePage() {
  std::byte* page = MapAlignedPage(kLargePageSize, kPageAlignment);
#if VEK_ARENA_MAPS_PAGES && defined(MADV_HUGEPAGE)
  if (gHugePages.load(std::memory_order_relaxed)) madvise(page, kLargePageSize, MADV_HUGEPAGE);
#endif
  return page;
}

std::byte* TdomNodeArena::populate(std::byte* from, std::byte* limit) {
  std::byte* to = static_cast<size_t>(limit - from) > kPopulateStep ? from + kPopulateStep : limit;
#if VEK_ARENA_MAPS_PAGES && defined(MADV_POPULATE_WRITE)
  // The first step of a page brings its huge page, if it has one.
  const bool timed = reinterpret_cast<std::uintptr_t>(from) % kLargePageSize == 0 &&
                     gHugePages.load(std::memory_order_relaxed);
  const auto start =
      timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
  // Where the system cannot, the pages come on first touch as before.
  madvise(from, static_cast<size_t>(to - from), MADV_POPULATE_WRITE);
  if (timed && std::chrono::steady_clock::now() - start > kSlowHugePage)
    gHugePages.store(false, std::memory_order_relaxed);
#endif
  return to;
}

void TdomNodeArena::freePage(const TPage& page) {
#if VEK_ARENA_MAPS_PAGES
  munmap(page.start, page.size);
#else
  ::operator delete[](page.start, std::align_val_t{kPageAlignment});
#endif
}

void TdomNodeArena::releaseAll() {
  for (const TPage& page : FPages) {
    // A pooled page stays poisoned until an arena takes it.
    VEK_ARENA_POISON(page.start, page.size);
    if (Pool().give(page.start, page.size == kLargePageSize)) continue;
    VEK_ARENA_UNPOISON(page.start, page.size);
    freePage(page);
  }
  FPages.clear();
  FBytes = 0;
  FPageEnds.clear();
  FCurrent = FEnd = FPageEnd = nullptr;
  FFree.fill(nullptr);
  FFreeSizes = 0;
}

bool TdomTextArena::reach(size_t bytes) {
  while (static_cast<size_t>(FEnd - FCurrent) < bytes && FEnd != FPageEnd)
    FEnd = TdomNodeArena::populate(FEnd, FPageEnd);
  return static_cast<size_t>(FEnd - FCurrent) >= bytes;
}

const char16_t* TdomTextArena::storeSlow(const char16_t* units, size_t length) {
  const size_t bytes = length * sizeof(char16_t);
  if (static_cast<size_t>(FEnd - FCurrent) < bytes && !reach(bytes)) {
    if (bytes > TdomNodeArena::kPageSize / 8) {
      auto* block = static_cast<std::byte*>(::operator new(bytes));
      FPages.push_back({block, bytes, true});
      FBytes += bytes;
      std::memcpy(block, units, bytes);
      return reinterpret_cast<const char16_t*>(block);
    }
    size_t pooled = 0;
    for (const TPage& page : FPages) pooled += page.own ? 0 : 1;
    const bool large = pooled >= TdomNodeArena::kSmallPages;
    const size_t pageSize = large ? TdomNodeArena::kLargePageSize : TdomNodeArena::kPageSize;
    FPages.reserve(FPages.size() + 1);
    std::byte* page = Pool().take(large);
    if (!page)
      page = large ? TdomNodeArena::allocateLargePage() : TdomNodeArena::allocateSmallPage();
    FPages.push_back({page, pageSize, false});
    FBytes += pageSize;
    FCurrent = page;
    FPageEnd = page + pageSize;
    // A step holds more than the longest text a page takes.
    FEnd = large ? TdomNodeArena::populate(page, FPageEnd) : FPageEnd;
    VEK_ARENA_POISON(page, pageSize);
  }
  auto* out = reinterpret_cast<char16_t*>(FCurrent);
  VEK_ARENA_UNPOISON(out, bytes);
  if (bytes) std::memcpy(out, units, bytes);
  FCurrent += bytes;
  return out;
}

void TdomTextArena::extendSlow(const char16_t* more, size_t bytes) {
  VEK_ARENA_UNPOISON(FCurrent, bytes);
  if (bytes) std::memcpy(FCurrent, more, bytes);
  FCurrent += bytes;
}

void TdomTextArena::releaseAll() {
  for (const TPage& page : FPages) {
    if (page.own) {
      ::operator delete(page.start);
      continue;
    }
    VEK_ARENA_POISON(page.start, page.size);
    if (Pool().give(page.start, page.size == TdomNodeArena::kLargePageSize)) continue;
    VEK_ARENA_UNPOISON(page.start, page.size);
    TdomNodeArena::freePage({page.start, page.size});
  }
  FPages.clear();
  FBytes = 0;
  FCurrent = FEnd = FPageEnd = nullptr;
}
