#include "xml/core/name_value_list.h"

#include <cstdint>

#include "base/exception.h"

namespace {

void* IndexAsObject(int index) {
  return reinterpret_cast<void*>(static_cast<std::intptr_t>(index));
}

}  // namespace

int TdomNameValueList::AddCopy(std::u16string_view name, std::u16string_view value) {
  int valueIndex = FValues.AddObjectCopy(value, nullptr);
  return FNames.AddObjectCopy(name, IndexAsObject(valueIndex));
}

int TdomNameValueList::AddObject(std::u16string name, std::u16string value, void* obj) {
  int valueIndex = FValues.AddObject(std::move(value), obj);
  return FNames.AddObject(std::move(name), IndexAsObject(valueIndex));
}

void TdomNameValueList::Insert(int i, std::u16string name, std::u16string value) {
  if (FNames.Sorted()) throw EStringListError("Operation not allowed on sorted string list");
  if (i < 0 || i > Count()) {
    throw EStringListError("List index out of bounds (" + std::to_string(i) + ")");
  }
  int valueIndex = FValues.Add(std::move(value));
  FNames.InsertObject(i, std::move(name), IndexAsObject(valueIndex));
}

void TdomNameValueList::PutObject(int i, void* obj) { FValues.PutObject(ValueIndex(i), obj); }

void TdomNameValueList::Delete(int i) { FNames.Delete(i); }

void TdomNameValueList::SetCapacity(int n) {
  FNames.SetCapacity(n);
  FValues.SetCapacity(n);
}

void TdomNameValueList::Clear() {
  FNames.Clear();
  FValues.Clear();
}

void TdomNameValueList::Empty() {
  FNames.Empty();
  FValues.Empty();
}

int TdomNameValueList::IndexOfNameValue(std::u16string_view name, std::u16string_view value) const {
  for (int i = 0; i < Count(); ++i) {
    if (Names(i) == name && Values(i) == value) return i;
  }
  return -1;
}

bool TdomNameValueList::FindOfNameValue(std::u16string_view name, std::u16string_view value,
                                        int& i) const {
  if (Duplicates() == dupAccept) {
    i = IndexOfNameValue(name, value);
    return i >= 0;
  }
  if (FindOfName(name, i) && Values(i) == value) return true;
  i = -1;
  return false;
}

void TdomNameValueList::AddList(const TdomNameValueList& other) {
  if (&other == this) {
    // Pairs added to a sorted list move the ones still to be read: work
    // from a copy.
    TdomNameValueList copy;
    copy.AddList(other);
    AddList(copy);
    return;
  }
  const int n = other.Count();
  SetCapacity(Count() + n);
  for (int j = 0; j < n; ++j) AddObject(other.Names(j), other.Values(j), other.Objects(j));
}

void TdomNameValueList::Assign(const TdomNameValueList& other) {
  if (&other == this) return;
  Clear();
  AddList(other);
}
