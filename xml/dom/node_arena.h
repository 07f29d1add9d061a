#pragma once
// The pages a document allocates its nodes from. Allocation bumps a pointer;
// a node freed on its own goes onto a free list of its size and is reused, so
// building and dropping nodes never returns to the general heap until the
// whole arena is released.

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

class TdomNodeArena {
 public:
  static constexpr size_t kGranule = alignof(void*);
  static constexpr size_t kMaxSize = 512;

  TdomNodeArena() = default;
  TdomNodeArena(const TdomNodeArena&) = delete;
  TdomNodeArena& operator=(const TdomNodeArena&) = delete;

  // size must not exceed kMaxSize.
  void* allocate(size_t size);
  void deallocate(void* p, size_t size);
  // Drops every page; memory handed out before must no longer be used.
  void releaseAll();
  // Bytes held in pages.
  size_t bytes() const { return FPages.size() * kPageSize; }

 private:
  static constexpr size_t kPageSize = 64 * 1024;
  struct FreeItem {
    FreeItem* next;
  };

  std::vector<std::unique_ptr<std::byte[]>> FPages;
  std::byte* FCurrent = nullptr;
  std::byte* FEnd = nullptr;
  std::array<FreeItem*, kMaxSize / kGranule + 1> FFree{};
};
