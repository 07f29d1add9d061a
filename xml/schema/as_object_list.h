#pragma once
// The two containers of the schema model: an ordered list and an ordered
// name-keyed map. Neither frees what it holds; the owning declaration or
// model frees its entries.

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xml/core/dom_exception.h"

template <class T>
class TdomASObjectList {
 public:
  int count() const { return static_cast<int>(FItems.size()); }
  T* item(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return FItems[static_cast<size_t>(index)];
  }
  int indexOf(const T* object) const {
    auto it = std::find(FItems.begin(), FItems.end(), object);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
  }
  void append(T* object) { FItems.push_back(object); }
  // Inserts before `before`, or at the end when before is none or absent.
  void insert(T* object, const T* before) {
    int index = before ? indexOf(before) : -1;
    if (index < 0)
      FItems.push_back(object);
    else
      FItems.insert(FItems.begin() + index, object);
  }
  void deleteAt(int index) {
    if (index >= 0 && index < count()) FItems.erase(FItems.begin() + index);
  }
  bool remove(const T* object) {
    int index = indexOf(object);
    if (index < 0) return false;
    deleteAt(index);
    return true;
  }
  void clear() { FItems.clear(); }
  bool empty() const { return FItems.empty(); }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }
  T* last() const { return FItems.empty() ? nullptr : FItems.back(); }

 private:
  std::vector<T*> FItems;
};

// Entries keep insertion order; the key is each entry's name(), which must not
// change while the entry is held.
template <class T>
class TdomASNamedObjectMap {
 public:
  int count() const { return static_cast<int>(FItems.size()); }
  T* item(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return FItems[static_cast<size_t>(index)];
  }
  T* getNamedItem(std::u16string_view name) const {
    auto it = FIndex.find(name);
    return it == FIndex.end() ? nullptr : it->second;
  }
  // Takes out an entry of the same name first and returns it (not freed).
  T* setNamedItem(T* object) {
    T* previous = takeNamedItem(object->name());
    FItems.push_back(object);
    FIndex.emplace(std::u16string_view(object->name()), object);
    return previous;
  }
  // Removes the entry of that name and returns it; a missing name raises
  // ENot_Found_Err.
  T* removeNamedItem(std::u16string_view name) {
    T* object = takeNamedItem(name);
    if (!object) throw ENot_Found_Err(dom_messages::NotFound);
    return object;
  }
  void clear() {
    FItems.clear();
    FIndex.clear();
  }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  T* takeNamedItem(std::u16string_view name) {
    auto it = FIndex.find(name);
    if (it == FIndex.end()) return nullptr;
    T* object = it->second;
    FIndex.erase(it);
    FItems.erase(std::find(FItems.begin(), FItems.end(), object));
    return object;
  }

  std::vector<T*> FItems;
  std::unordered_map<std::u16string_view, T*> FIndex;
};
