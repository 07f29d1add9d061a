#include "xml/dom/node_arena.h"

#include <cassert>

namespace {
constexpr size_t roundUp(size_t size) {
  return (size + TdomNodeArena::kGranule - 1) / TdomNodeArena::kGranule * TdomNodeArena::kGranule;
}
}  // namespace

void* TdomNodeArena::allocate(size_t size) {
  size = roundUp(size);
  assert(size <= kMaxSize);
  FreeItem*& head = FFree[size / kGranule];
  if (head) {
    FreeItem* item = head;
    head = item->next;
    return item;
  }
  if (static_cast<size_t>(FEnd - FCurrent) < size) {
    // Left uninitialized: every node is constructed in place.
    FPages.push_back(std::unique_ptr<std::byte[]>(new std::byte[kPageSize]));
    FCurrent = FPages.back().get();
    FEnd = FCurrent + kPageSize;
  }
  void* p = FCurrent;
  FCurrent += size;
  return p;
}

void TdomNodeArena::deallocate(void* p, size_t size) {
  size = roundUp(size);
  auto* item = static_cast<FreeItem*>(p);
  item->next = FFree[size / kGranule];
  FFree[size / kGranule] = item;
}

void TdomNodeArena::releaseAll() {
  FPages.clear();
  FCurrent = FEnd = nullptr;
  FFree.fill(nullptr);
}
