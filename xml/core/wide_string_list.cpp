#include "xml/core/wide_string_list.h"

#include <memory>
#include <utility>

#include "base/exception.h"
#include "xml/core/xml_names.h"

void TdomWideStringList::IndexError(int i) {
  throw EStringListError("List index out of bounds (" + std::to_string(i) + ")");
}

namespace {
// Spare strings a list keeps; more are freed.
constexpr std::size_t kMaxSpare = 64;
}  // namespace

TdomWideStringList::~TdomWideStringList() {
  for (TItem& item : FItems) delete item.FString;
  for (std::u16string* spare : FSpare) delete spare;
}

void TdomWideStringList::Retire(std::u16string* s) {
  if (FSpare.size() < kMaxSpare) {
    try {
      FSpare.push_back(s);
      return;
    } catch (...) {
    }
  }
  delete s;
}

void TdomWideStringList::CheckNotSorted() const {
  if (FSorted) throw EStringListError("Operation not allowed on sorted string list");
}

void TdomWideStringList::SetCapacity(int n) {
  if (n < Count()) n = Count();
  if (n == FCapacity) return;
  if (n < FCapacity) {
    FItems.shrink_to_fit();
  }
  FItems.reserve(static_cast<std::size_t>(n));
  FCapacity = n;
}

void TdomWideStringList::Grow() {
  int delta = FCapacity > 64 ? FCapacity / 4 : (FCapacity > 8 ? 16 : 4);
  SetCapacity(FCapacity + delta);
}

void TdomWideStringList::SetSorted(bool flag) {
  if (FSorted == flag) return;
  if (flag) Sort();
  FSorted = flag;
}

void TdomWideStringList::Put(int i, std::u16string s) {
  CheckNotSorted();
  CheckIndex(i);
  Changing();
  *FItems[static_cast<std::size_t>(i)].FString = std::move(s);
  Changed();
}

void TdomWideStringList::PutObject(int i, void* obj) {
  CheckIndex(i);
  Changing();
  FItems[static_cast<std::size_t>(i)].FObject = obj;
  Changed();
}

// Inline: every add of a reader's attribute ends here.
inline void TdomWideStringList::InsertOwned(int i, std::unique_ptr<std::u16string> owned,
                                            void* obj) {
  Changing();
  if (Count() == FCapacity) Grow();
  if (i == Count())
    FItems.push_back(TItem{owned.get(), obj});
  else
    FItems.insert(FItems.begin() + i, TItem{owned.get(), obj});
  owned.release();
  Changed();
}

bool TdomWideStringList::PlaceInSorted(std::u16string_view s, int& index) const {
  if (!Find(s, index)) return true;
  if (FDuplicates == dupError) throw EStringListError("String list does not allow duplicates");
  return FDuplicates != dupIgnore;
}

int TdomWideStringList::AddObjectCopy(std::u16string_view s, void* obj) {
  int index;
  if (!PlaceFor(s, index)) return index;
  std::unique_ptr<std::u16string> owned = TakeSpare();
  if (owned)
    owned->assign(s);
  else
    owned = std::make_unique<std::u16string>(s);
  InsertOwned(index, std::move(owned), obj);
  return index;
}

int TdomWideStringList::AddObject(std::u16string s, void* obj) {
  int index;
  if (PlaceFor(s, index)) InsertItem(index, std::move(s), obj);
  return index;
}

void TdomWideStringList::InsertObject(int i, std::u16string s, void* obj) {
  CheckNotSorted();
  if (i < 0 || i > Count()) IndexError(i);
  InsertItem(i, std::move(s), obj);
}

std::unique_ptr<std::u16string> TdomWideStringList::TakeSpare() {
  if (FSpare.empty()) return nullptr;
  std::unique_ptr<std::u16string> s(FSpare.back());
  FSpare.pop_back();
  return s;
}

void TdomWideStringList::InsertItem(int i, std::u16string s, void* obj) {
  std::unique_ptr<std::u16string> owned = TakeSpare();
  if (owned)
    *owned = std::move(s);
  else
    owned = std::make_unique<std::u16string>(std::move(s));
  InsertOwned(i, std::move(owned), obj);
}

void TdomWideStringList::Delete(int i) {
  CheckIndex(i);
  Changing();
  Retire(FItems[static_cast<std::size_t>(i)].FString);
  FItems.erase(FItems.begin() + i);
  Changed();
}

void TdomWideStringList::Exchange(int i, int j) {
  CheckIndex(i);
  CheckIndex(j);
  Changing();
  ExchangeItems(i, j);
  Changed();
}

void TdomWideStringList::ExchangeItems(int i, int j) {
  std::swap(FItems[static_cast<std::size_t>(i)], FItems[static_cast<std::size_t>(j)]);
}

void TdomWideStringList::Clear() {
  for (std::u16string* spare : FSpare) delete spare;
  std::vector<std::u16string*>().swap(FSpare);
  if (FItems.empty()) {
    // Nothing to remove, so no change is announced.
    std::vector<TItem>().swap(FItems);
    FCapacity = 0;
    return;
  }
  Changing();
  for (TItem& item : FItems) delete item.FString;
  std::vector<TItem>().swap(FItems);
  FCapacity = 0;
  Changed();
}

void TdomWideStringList::EmptyItems() {
  Changing();
  for (TItem& item : FItems) Retire(item.FString);
  FItems.clear();
  Changed();
}

bool TdomWideStringList::Find(std::u16string_view s, int& index) const {
  bool found = false;
  int low = 0;
  int high = Count() - 1;
  while (low <= high) {
    int mid = (low + high) / 2;
    int c = CompareOrdinal(Str(mid), s);
    if (c < 0) {
      low = mid + 1;
    } else {
      high = mid - 1;
      if (c == 0) {
        found = true;
        if (FDuplicates != dupAccept) low = mid;
      }
    }
  }
  index = low;
  return found;
}

int TdomWideStringList::IndexOf(std::u16string_view s) const {
  if (FSorted) {
    int index;
    return Find(s, index) ? index : -1;
  }
  for (int i = 0; i < Count(); ++i) {
    if (Str(i) == s) return i;
  }
  return -1;
}

void TdomWideStringList::Sort() {
  if (FSorted || Count() < 2) return;
  Changing();
  QuickSort(0, Count() - 1);
  Changed();
}

// Partitions around the middle element. The smaller part is sorted by
// recursion and the larger one by the loop, so the depth stays logarithmic.
void TdomWideStringList::QuickSort(int left, int right) {
  while (left < right) {
    int i = left;
    int j = right;
    int pivot = (left + right) / 2;
    do {
      while (CompareOrdinal(Str(i), Str(pivot)) < 0) {
        ++i;
      }
      while (CompareOrdinal(Str(j), Str(pivot)) > 0) {
        --j;
      }
      if (i <= j) {
        if (i != j) ExchangeItems(i, j);
        if (pivot == i) {
          pivot = j;
        } else if (pivot == j) {
          pivot = i;
        }
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - left < right - i) {
      if (left < j) QuickSort(left, j);
      left = i;
    } else {
      if (i < right) QuickSort(i, right);
      right = j;
    }
  }
}

void TdomWideStringList::AddStrings(const TdomWideStringList& other) {
  if (&other == this) {
    // Adding to itself: work from a copy, since the items move while adding.
    TdomWideStringList copy;
    copy.AddStrings(other);
    AddStrings(copy);
    return;
  }
  BeginUpdate();
  try {
    for (const TItem& item : other.FItems) AddObject(*item.FString, item.FObject);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TdomWideStringList::Assign(const TdomWideStringList& other) {
  if (&other == this) return;
  BeginUpdate();
  try {
    Clear();
    AddStrings(other);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TdomWideStringList::BeginUpdate() {
  if (FUpdateCount == 0) Changing();
  ++FUpdateCount;
}

void TdomWideStringList::EndUpdate() {
  if (FUpdateCount == 0) return;
  --FUpdateCount;
  if (FUpdateCount == 0) Changed();
}

void TdomWideStringList::Changing() {
  if (FUpdateCount == 0) DoChanging();
}

void TdomWideStringList::Changed() {
  if (FUpdateCount == 0) DoChange();
}

void TdomWideStringList::DoChanging() {
  if (OnChanging) OnChanging(*this);
}

void TdomWideStringList::DoChange() {
  if (OnChange) OnChange(*this);
}
