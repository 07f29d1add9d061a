#pragma once
// The containers of the schema model: an ordered list and an ordered
// name-keyed map, which list what they hold without owning it, and the set
// through which a declaration or model owns its entries.

#include <algorithm>
#include <memory>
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

// Owns objects in the order they came; what a model or declaration frees
// leaves through free(), everything else with the set.
template <class T>
class TdomASOwnedSet {
 public:
  T* adopt(std::unique_ptr<T> object) {
    FObjects.push_back(std::move(object));
    return FObjects.back().get();
  }
  // Destroys object, which this set must hold.
  void free(const T* object) {
    // The newest are freed most often: search from the end.
    for (size_t i = FObjects.size(); i-- > 0;) {
      if (FObjects[i].get() == object) {
        std::unique_ptr<T> doomed = std::move(FObjects[i]);
        FObjects.erase(FObjects.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }
  void clear() {
    // Out of the set before they go, in the order they came.
    std::vector<std::unique_ptr<T>> doomed = std::move(FObjects);
    FObjects.clear();
    doomed.clear();
  }

 private:
  std::vector<std::unique_ptr<T>> FObjects;
};
