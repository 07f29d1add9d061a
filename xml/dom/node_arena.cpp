#include "xml/dom/node_arena.h"

#include <cassert>
#include <cstring>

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
    FPages.push_back(std::unique_ptr<std::byte[]>(new std::byte[kPageSize]));
    FCurrent = FPages.back().get();
    FEnd = FCurrent + kPageSize;
    VEK_ARENA_POISON(FCurrent, kPageSize);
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

void TdomNodeArena::releaseAll() {
  for (auto& page : FPages) VEK_ARENA_UNPOISON(page.get(), kPageSize);
  FPages.clear();
  FPageEnds.clear();
  FCurrent = FEnd = nullptr;
  FFree.fill(nullptr);
}
