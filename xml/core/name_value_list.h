#pragma once
// A list of name/value pairs with an object per pair: the attribute list the
// XML reader hands to its handlers, and the base of the name-value tree.
//
// Two wide-string lists carry it. The values list holds each value with the
// pair's object, in insertion order; the names list holds each name with the
// index of its value, and alone is sorted and checked for duplicates.
// Deleting a pair removes its name only; the value stays unreferenced in the
// values list until Clear.

#include <cstdint>
#include <string>
#include <string_view>

#include "xml/core/wide_string_list.h"

class TdomNameValueList {
 public:
  TdomNameValueList() = default;
  virtual ~TdomNameValueList() = default;
  TdomNameValueList(const TdomNameValueList&) = delete;
  TdomNameValueList& operator=(const TdomNameValueList&) = delete;

  int Count() const { return FNames.Count(); }
  const std::u16string& Names(int i) const { return FNames.Get(i); }
  const std::u16string& Values(int i) const { return FValues.Get(ValueIndex(i)); }
  void* Objects(int i) const { return FValues.Objects(ValueIndex(i)); }

  int Add(std::u16string name, std::u16string value) {
    return AddObject(std::move(name), std::move(value), nullptr);
  }
  // The names list's sorting and duplicate rules apply; returns the pair's index.
  int AddObject(std::u16string name, std::u16string value, void* obj);
  // Add with copies made in strings the lists kept from removed pairs.
  int AddCopy(std::u16string_view name, std::u16string_view value);
  // Refused on a sorted list.
  void Insert(int i, std::u16string name, std::u16string value);
  virtual void PutObject(int i, void* obj);
  virtual void Delete(int i);
  void Exchange(int i, int j) { FNames.Exchange(i, j); }
  void Sort() { FNames.Sort(); }
  void SetCapacity(int n);
  virtual void Clear();
  // Removes every pair at once, keeping the storage of both lists (and the
  // strings of the pairs) for the next pairs: the cheap way to refill a
  // list, as a reader does for every tag.
  virtual void Empty();

  int IndexOfName(std::u16string_view name) const { return FNames.IndexOf(name); }
  // The first pair with both equal, or -1.
  int IndexOfNameValue(std::u16string_view name, std::u16string_view value) const;
  bool FindOfName(std::u16string_view name, int& i) const { return FNames.Find(name, i); }
  bool FindOfNameValue(std::u16string_view name, std::u16string_view value, int& i) const;

  bool Sorted() const { return FNames.Sorted(); }
  void SetSorted(bool flag) { FNames.SetSorted(flag); }
  TDuplicates Duplicates() const { return FNames.Duplicates(); }
  void SetDuplicates(TDuplicates value) { FNames.SetDuplicates(value); }

  // Every pair of other appended with AddObject, in order.
  void AddList(const TdomNameValueList& other);
  // Clear, then AddList.
  virtual void Assign(const TdomNameValueList& other);

 protected:
  int ValueIndex(int i) const {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(FNames.Objects(i)));
  }

  TdomWideStringList FNames;
  TdomWideStringList FValues;
};
