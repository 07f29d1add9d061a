#pragma once
// Linked scrolling of two browsers by passage: when one page scrolls, the
// passages at its top (the elements with an id that reach the top edge,
// innermost first) are found, and the other page is scrolled so that its
// element of the first of those ids it has stands the same way at its top. Pages without such
// elements are left alone. The scroll a side makes on the other's behalf is not passed back, so the
// two never chase each other.
//
// An id travels from one page into the other's script only as an escaped
// string literal: no page can make the other run anything.

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TVekBrowser;

// Where a passage stands at a page's top: a fraction of its height above the
// top edge (0 to 1), or, for the first passage below the edge, its distance
// from the edge in pixels.
struct TVekPassagePosition {
  std::u16string Id;
  bool Below = false;
  double Value = 0;
  bool operator==(const TVekPassagePosition&) const = default;
};

// The passages at a page's top, innermost first (a section, then its
// chapter, then its book): the other page goes to the first it has.
using TVekPassagePositions = std::vector<TVekPassagePosition>;

class TVekLinkedScrolling {
 public:
  TVekLinkedScrolling(TVekBrowser* left, TVekBrowser* right);
  ~TVekLinkedScrolling();
  TVekLinkedScrolling(const TVekLinkedScrolling&) = delete;
  TVekLinkedScrolling& operator=(const TVekLinkedScrolling&) = delete;

  // Off at first.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);

  // The page of side 0 (left) or 1 (right) scrolled to y.
  void Scrolled(int side, double y);
  // Both sides are sent to a new item's passage: each page's own jump to its
  // passage (one or two scrolls) is not passed on, so neither side drags the
  // other away from where the item put it.
  void FocusChanged();

  // The scripts and the reading of their results, apart for tests.
  static const std::u16string& PassageAtTopScript();
  static std::u16string ScrollToPassageScript(const TVekPassagePositions& positions);
  // Empty for a result that is not one of PassageAtTopScript's.
  static TVekPassagePositions ParsePassages(const std::u16string& result);
  static std::u16string JsStringLiteral(const std::u16string& text);

 private:
  struct TSide {
    TVekBrowser* Browser = nullptr;
    bool Asking = false;            // a query of its top passage is running
    bool AskAgain = false;          // it scrolled again meanwhile
    bool Moving = false;            // being scrolled on the other's behalf
    std::optional<double> MovedTo;  // where that scroll left it
    int Settling = 0;               // scrolls still to pass over after a focus change
  };
  void Ask(int side);
  void Move(int side, const TVekPassagePositions& positions);

  TSide FSides[2];
  bool FEnabled = false;
  // Callbacks that come after the object went find this expired.
  std::shared_ptr<TVekLinkedScrolling*> FSelf;
};
