#pragma once
// What the profile store applies a profile to and takes the layout from: the
// main window. The store sits below the window, so the window implements
// this interface.

#include <string>

struct TVekWindowBounds {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const TVekWindowBounds&) const = default;
};

// The primary display's side-by-side view as a profile keeps it: whether it
// is on, the splitter's position, and the right side's remembered choice.
struct TVekSideBySideLayout {
  bool Shown = false;
  int Split = 500;  // the left side's share of the width, in thousandths
  std::u16string Mapping;
  std::u16string Role;
  std::u16string Caption;
  bool operator==(const TVekSideBySideLayout&) const = default;
};

class TVekPreferencesTarget {
 public:
  virtual ~TVekPreferencesTarget() = default;

  virtual void SetCaption(const std::string& caption) = 0;
  // The bounds of the window in its normal (not maximized) state.
  virtual TVekWindowBounds WindowBounds() const = 0;
  virtual void SetWindowBounds(const TVekWindowBounds& bounds) = 0;
  virtual bool WindowMaximized() const = 0;
  virtual void SetWindowMaximized(bool maximized) = 0;
  virtual void CenterWindow() = 0;
  virtual int StructureDisplayWidth() const = 0;
  virtual void SetStructureDisplayWidth(int width) = 0;
  virtual int SecondaryDisplayHeight() const = 0;
  virtual void SetSecondaryDisplayHeight(int height) = 0;
  // The side-by-side view; a window without one keeps nothing.
  virtual TVekSideBySideLayout SideBySide() const { return {}; }
  virtual void SetSideBySide(const TVekSideBySideLayout& layout) { (void)layout; }

  // The mapping repository's cache limit and emptying its caches.
  virtual void SetCacheSize(int size) = 0;
  virtual void ClearCaches() = 0;
  // The font of the three displays; the secondary one renders its note anew.
  virtual void SetDisplayFontName(const std::string& name) = 0;
  virtual void SetAdministrationVisible(bool visible) = 0;
  // Opens every XML document lying directly in the directory.
  virtual void OpenDirectory(const std::string& directory) = 0;
};
