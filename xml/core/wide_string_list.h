#pragma once
// An ordered list of wide strings, each with an attached object reference,
// optionally kept sorted in ordinal (code-unit) order. The list never frees
// the objects.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/string_list.h"  // TDuplicates: how a sorted list treats a string it holds

class TdomWideStringList {
 public:
  using TChangeEvent = std::function<void(TdomWideStringList& sender)>;

  TdomWideStringList() = default;
  virtual ~TdomWideStringList();
  TdomWideStringList(const TdomWideStringList&) = delete;
  TdomWideStringList& operator=(const TdomWideStringList&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  int Capacity() const { return FCapacity; }
  void SetCapacity(int n);

  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates value) { FDuplicates = value; }
  bool Sorted() const { return FSorted; }
  // Setting true sorts the list first.
  void SetSorted(bool flag);

  // Index errors raise EStringListError "List index out of bounds (<i>)".
  const std::u16string& Get(int i) const {
    CheckIndex(i);
    return Str(i);
  }
  void* Objects(int i) const {
    CheckIndex(i);
    return FItems[static_cast<std::size_t>(i)].FObject;
  }
  // Refused on a sorted list.
  void Put(int i, std::u16string s);
  void PutObject(int i, void* obj);

  int Add(std::u16string s) { return AddObject(std::move(s), nullptr); }
  int Append(std::u16string s) { return AddObject(std::move(s), nullptr); }
  // Unsorted: appends. Sorted: inserts at the place Find gives, following
  // Duplicates for a string already held. Returns the index.
  int AddObject(std::u16string s, void* obj);
  // The same with a copy of s, made in a string the list kept from removed
  // items when it has one: a list that is emptied and filled again, as a
  // reader's attribute list is, stops allocating once its strings are long
  // enough.
  int AddObjectCopy(std::u16string_view s, void* obj);
  // Refused on a sorted list; 0 <= i <= Count.
  void Insert(int i, std::u16string s) { InsertObject(i, std::move(s), nullptr); }
  void InsertObject(int i, std::u16string s, void* obj);
  void Delete(int i);
  void Exchange(int i, int j);
  // Removes every item and releases the storage.
  void Clear();
  // Removes every item but keeps the storage, for a list that is filled
  // and emptied over and over. Announced like Clear.
  void Empty() {
    if (!FItems.empty()) EmptyItems();
  }

  // Bisection, also on unsorted lists; index is the found position or the
  // insertion point. With dupAccept the first of equal items is found.
  bool Find(std::u16string_view s, int& index) const;
  int IndexOf(std::u16string_view s) const;
  void Sort();

  void AddStrings(const TdomWideStringList& other);
  void Assign(const TdomWideStringList& other);

  // Nested; callbacks fire only outside every bracket.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  TChangeEvent OnChanging;
  TChangeEvent OnChange;

 protected:
  // Called before and after every modification.
  virtual void Changing();
  virtual void Changed();
  void DoChanging();
  void DoChange();

 private:
  // Trivially copyable, so that inserting into a long sorted list moves the
  // items as one block of memory. The list owns FString.
  struct TItem {
    std::u16string* FString;
    void* FObject;
  };

  const std::u16string& Str(int i) const { return *FItems[static_cast<std::size_t>(i)].FString; }
  // Inline, as Get runs for every attribute a reader hands on.
  void CheckIndex(int i) const {
    if (i < 0 || i >= Count()) IndexError(i);
  }
  [[noreturn]] static void IndexError(int i);
  void EmptyItems();
  void CheckNotSorted() const;
  void Grow();
  void InsertItem(int i, std::u16string s, void* obj);
  // Where s goes (index): false for a string already held that the list
  // ignores; raises for one it refuses. Inline, as the reader's attribute
  // lists ask it for every attribute and most of them are unsorted or empty.
  bool PlaceFor(std::u16string_view s, int& index) const {
    index = Count();
    return !FSorted || index == 0 || PlaceInSorted(s, index);
  }
  bool PlaceInSorted(std::u16string_view s, int& index) const;
  // A kept string, or none.
  std::unique_ptr<std::u16string> TakeSpare();
  void InsertOwned(int i, std::unique_ptr<std::u16string> owned, void* obj);
  void Retire(std::u16string* s);
  void ExchangeItems(int i, int j);
  void QuickSort(int left, int right);

  int FCapacity = 0;
  TDuplicates FDuplicates = dupIgnore;
  std::vector<TItem> FItems;
  bool FSorted = false;
  int FUpdateCount = 0;
  // Strings of removed items, reused by the next adds so that a list
  // emptied and filled again does not allocate them anew.
  std::vector<std::u16string*> FSpare;
};
