#pragma once
// The table behind the validator's caches: a value under a pair of
// addresses (an interned name, a declaration, a matcher). The walk looks one
// up per element and attribute, so the table is open-addressed and hashes
// the pair with a multiplication: no division, no node to chase.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <class V>
class TdomAddressTable {
 public:
  // The value under (first, second), or none; valid until the next insert.
  // first is never null.
  V* find(const void* first, const void* second) {
    if (FSlots.empty()) return nullptr;
    for (size_t i = slotOf(first, second);; i = (i + 1) & (FSlots.size() - 1)) {
      TSlot& slot = FSlots[i];
      if (slot.first == first && slot.second == second) return &slot.value;
      if (!slot.first) return nullptr;
    }
  }
  // Stores value under a key that is not in the table yet.
  V& insert(const void* first, const void* second, V value) {
    if (2 * (FCount + 1) > FSlots.size()) grow();
    ++FCount;
    return place(first, second, std::move(value));
  }

 private:
  struct TSlot {
    const void* first = nullptr;
    const void* second = nullptr;
    V value{};
  };

  size_t slotOf(const void* first, const void* second) const {
    uint64_t key = reinterpret_cast<uintptr_t>(first) ^
                   (reinterpret_cast<uintptr_t>(second) * 0x9E3779B97F4A7C15ull);
    return static_cast<size_t>((key * 0xD6E8FEB86659FD93ull) >> FShift);
  }
  V& place(const void* first, const void* second, V value) {
    size_t i = slotOf(first, second);
    while (FSlots[i].first) i = (i + 1) & (FSlots.size() - 1);
    FSlots[i] = {first, second, std::move(value)};
    return FSlots[i].value;
  }
  void grow() {
    std::vector<TSlot> old = std::move(FSlots);
    FSlots.assign(old.empty() ? 16 : 2 * old.size(), TSlot{});
    FShift = old.empty() ? 64 - 4 : FShift - 1;
    for (TSlot& slot : old)
      if (slot.first) place(slot.first, slot.second, std::move(slot.value));
  }

  std::vector<TSlot> FSlots;  // a power of two, at most half full
  size_t FCount = 0;
  unsigned FShift = 64;  // 64 - log2 of the slot count
};
