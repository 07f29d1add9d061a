#include "xml/dom/node_arena.h"

#include <cassert>
#include <cstring>
#include <new>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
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

void* TdomNodeArena::allocate(size_t size) {
  size = roundUp(size);
  assert(size >= sizeof(FreeItem) && size <= kMaxSize);
  FreeItem*& head = FFree[size / kGranule];
  if (head) {
    FreeItem* item = head;
    VEK_ARENA_UNPOISON(item, size);
    head = item->next;
    return item;
  }
  if (static_cast<size_t>(FEnd - FCurrent) < size) {
    if (!FPages.empty()) FPageEnds.push_back(FCurrent);
    // Left uninitialized: every node is constructed in place.
    const bool large = FPages.size() >= kSmallPages;
    const size_t pageSize = large ? kLargePageSize : kPageSize;
    FPages.reserve(FPages.size() + 1);
    std::byte* page;
    if (large) {
      page = static_cast<std::byte*>(
          ::operator new[](pageSize, std::align_val_t{kLargePageSize}));
#if defined(MADV_HUGEPAGE)
      madvise(page, pageSize, MADV_HUGEPAGE);
#endif
    } else {
      page = new std::byte[pageSize];
    }
    FPages.push_back({page, pageSize});
    FBytes += pageSize;
    FCurrent = page;
    FEnd = FCurrent + pageSize;
    VEK_ARENA_POISON(FCurrent, pageSize);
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
  VEK_ARENA_POISON(item, size);
}

bool TdomNodeArena::isFree(const std::byte* p, size_t& size) {
  // A free block is poisoned; its header is let through for this read only.
  VEK_ARENA_UNPOISON(p, sizeof(FreeItem));
  FreeItem item;
  std::memcpy(&item, p, sizeof item);
  if (item.mark != kFreeMark) return false;
  VEK_ARENA_POISON(p, sizeof(FreeItem));
  size = item.size;
  return true;
}

void TdomNodeArena::freePage(const TPage& page) {
  if (page.size == kLargePageSize)
    ::operator delete[](page.start, std::align_val_t{kLargePageSize});
  else
    delete[] page.start;
}

void TdomNodeArena::releaseAll() {
  for (const TPage& page : FPages) {
    VEK_ARENA_UNPOISON(page.start, page.size);
    freePage(page);
  }
  FPages.clear();
  FBytes = 0;
  FPageEnds.clear();
  FCurrent = FEnd = nullptr;
  FFree.fill(nullptr);
}
