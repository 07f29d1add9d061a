#pragma once
// One row of tabs as the displays' logic keeps it: captions, each with the
// packet element (or any object) it stands for, and the current tab. The
// widgets show a row; the logic decides what is in it.

#include <string>
#include <vector>

template <typename T>
class TVekTabRow {
 public:
  struct TTab {
    std::u16string Caption;
    T* Object;
  };

  void Clear() {
    FTabs.clear();
    FTabIndex = -1;
  }
  // Adding to an empty row makes the first tab current.
  void Add(std::u16string caption, T* object) {
    FTabs.push_back({std::move(caption), object});
    if (FTabIndex < 0) FTabIndex = 0;
  }
  int Count() const { return static_cast<int>(FTabs.size()); }
  const TTab& Tab(int i) const { return FTabs[static_cast<std::size_t>(i)]; }
  // -1 when no tab is current.
  int TabIndex() const { return FTabIndex; }
  // An index outside the row makes no tab current.
  void SetTabIndex(int i) { FTabIndex = (i >= 0 && i < Count()) ? i : -1; }
  T* Current() const { return FTabIndex < 0 ? nullptr : Tab(FTabIndex).Object; }
  std::vector<std::u16string> Captions() const {
    std::vector<std::u16string> captions;
    for (const TTab& t : FTabs) captions.push_back(t.Caption);
    return captions;
  }

 private:
  std::vector<TTab> FTabs;
  int FTabIndex = -1;
};
