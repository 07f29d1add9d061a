// The arena a document takes its nodes from: blocks freed on their own are
// reused, and a walk over the blocks in use sees each live block once and no
// free one, which is how a document destroys all its nodes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "xml/dom/node_arena.h"

namespace {

// A block in use starts with a pointer, as a node starts with its virtual
// table; here it points at the block's own size.
struct TBlock {
  const size_t* size;
};

TEST(NodeArena, WalkVisitsTheBlocksInUseAcrossPagesAndReusesFreedOnes) {
  TdomNodeArena arena;
  std::vector<size_t> sizes;
  for (size_t i = 0; i < 5000; ++i) sizes.push_back(32 + 8 * (i % 40));  // several pages
  std::vector<void*> blocks;
  for (const size_t& size : sizes) {
    size_t granted;
    void* p = arena.allocate(size, granted);
    EXPECT_EQ(granted, size);
    static_cast<TBlock*>(p)->size = &size;
    blocks.push_back(p);
  }
  EXPECT_GT(arena.bytes(), 64u * 1024);
  // Free every third block; a block of the same size takes the place of the
  // last one freed.
  size_t last = 0;
  for (size_t i = 0; i < blocks.size(); i += 3) {
    arena.deallocate(blocks[i], sizes[i]);
    last = i;
  }
  size_t granted;
  void* reused = arena.allocate(sizes[last], granted);
  EXPECT_EQ(reused, blocks[last]);
  EXPECT_EQ(granted, sizes[last]);
  static_cast<TBlock*>(reused)->size = &sizes[last];

  std::vector<void*> visited;
  arena.forEachInUse([&](void* p) {
    visited.push_back(p);
    return *static_cast<TBlock*>(p)->size;
  });
  std::vector<void*> expected;
  for (size_t i = 0; i < blocks.size(); ++i)
    if (i % 3 != 0 || i == last) expected.push_back(blocks[i]);
  std::sort(visited.begin(), visited.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(visited, expected);

  arena.releaseAll();
  EXPECT_EQ(arena.bytes(), 0u);
  int none = 0;
  arena.forEachInUse([&](void*) {
    ++none;
    return size_t{32};
  });
  EXPECT_EQ(none, 0);
}

// A released arena's pages, small and large, are what the next arena takes
// first, so that a batch of documents reuses the memory it has touched: the
// next arena's blocks still hold what the first one wrote (a page the system
// maps afresh holds zeros).
TEST(NodeArena, NextArenaTakesThePagesOfTheOneReleasedBefore) {
  constexpr std::uint64_t kMark = 0x5eed5eed5eed5eedu;
  // The sixteen small pages and two large ones, each filled after its header.
  constexpr size_t kSmall = TdomNodeArena::kPageSize, kLarge = TdomNodeArena::kLargePageSize;
  constexpr size_t kHeader = TdomNodeArena::kPageHeaderSize;
  const size_t count = 16 * ((kSmall - kHeader) / 512) + 2 * ((kLarge - kHeader) / 512);
  {
    TdomNodeArena arena;
    size_t granted;
    for (size_t i = 0; i < count; ++i)
      std::memcpy(arena.allocate(512, granted), &kMark, sizeof kMark);
    EXPECT_EQ(arena.bytes(), 16 * kSmall + 2 * kLarge);
  }
  TdomNodeArena next;
  size_t marked = 0;
  for (size_t i = 0; i < count; ++i) {
    std::uint64_t word;
    size_t granted;
    std::memcpy(&word, next.allocate(512, granted), sizeof word);
    if (word == kMark) ++marked;
  }
  EXPECT_EQ(marked, count);
  // Pages given back to the system come again as fresh ones.
  next.releaseAll();
  TdomNodeArena::releasePooledPages();
  TdomNodeArena fresh;
  marked = 0;
  for (size_t i = 0; i < count; ++i) {
    std::uint64_t word;
    size_t granted;
    std::memcpy(&word, fresh.allocate(512, granted), sizeof word);
    if (word == kMark) ++marked;
  }
  EXPECT_EQ(marked, 0u);
}

// With no free block of its own size, a request takes a freed one a little
// larger before fresh memory, and says so: nodes of one kind replacing
// nodes of another reuse their memory.
TEST(NodeArena, RequestTakesASlightlyLargerFreedBlock) {
  TdomNodeArena arena;
  size_t granted;
  void* large = arena.allocate(88, granted);
  void* larger = arena.allocate(160, granted);
  arena.deallocate(large, 88);
  arena.deallocate(larger, 160);
  EXPECT_EQ(arena.allocate(72, granted), large);
  EXPECT_EQ(granted, 88u);
  // Far larger blocks stay for their own size.
  void* fresh = arena.allocate(72, granted);
  EXPECT_NE(fresh, larger);
  EXPECT_EQ(granted, 72u);
  EXPECT_EQ(arena.allocate(160, granted), larger);
}

}  // namespace
