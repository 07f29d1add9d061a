#pragma once
// The tables behind the validator's caches and the resolver's sets of
// nodes: a value under a pair of addresses (an interned name, a
// declaration, a matcher), and a set of addresses. The walk asks one per
// element or attribute, so both are open-addressed and hash with a
// multiplication: no division, no node to chase, no allocation per entry.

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
    if (FCount == 0) return nullptr;
    TSlot* slots = FSlots.data();
    for (size_t i = slotOf(first, second);; i = (i + 1) & FMask) {
      TSlot& slot = slots[i];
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
    while (FSlots[i].first) i = (i + 1) & FMask;
    FSlots[i] = {first, second, std::move(value)};
    return FSlots[i].value;
  }
  void grow() {
    std::vector<TSlot> old = std::move(FSlots);
    FSlots.assign(old.empty() ? 16 : 2 * old.size(), TSlot{});
    FMask = FSlots.size() - 1;
    FShift = old.empty() ? 64 - 4 : FShift - 1;
    for (TSlot& slot : old)
      if (slot.first) place(slot.first, slot.second, std::move(slot.value));
  }

  std::vector<TSlot> FSlots;  // a power of two, at most half full
  size_t FMask = 0;           // the slot count - 1
  size_t FCount = 0;
  unsigned FShift = 64;  // 64 - log2 of the slot count
};

class TdomAddressSet {
 public:
  bool contains(const void* address) const {
    if (FCount == 0) return false;
    for (size_t i = slotOf(address);; i = (i + 1) & FMask) {
      if (FSlots[i] == address) return true;
      if (!FSlots[i]) return false;
    }
  }
  // Adds address (never null); false when it was there already.
  bool insert(const void* address) {
    if (contains(address)) return false;
    if (2 * (FCount + 1) > FSlots.size()) grow();
    place(address);
    ++FCount;
    return true;
  }

 private:
  size_t slotOf(const void* address) const {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(address) * 0x9E3779B97F4A7C15ull) >>
                               FShift);
  }
  void place(const void* address) {
    size_t i = slotOf(address);
    while (FSlots[i]) i = (i + 1) & FMask;
    FSlots[i] = address;
  }
  void grow() {
    std::vector<const void*> old = std::move(FSlots);
    FSlots.assign(old.empty() ? 16 : 2 * old.size(), nullptr);
    FMask = FSlots.size() - 1;
    FShift = old.empty() ? 64 - 4 : FShift - 1;
    for (const void* address : old)
      if (address) place(address);
  }

  std::vector<const void*> FSlots;  // a power of two, at most half full
  size_t FMask = 0;
  size_t FCount = 0;
  unsigned FShift = 64;
};
