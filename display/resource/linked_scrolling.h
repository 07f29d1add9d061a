#pragma once
// Linked scrolling of two browsers by passage: when one page scrolls, the
// passage at its top (the innermost element with an id that reaches the top
// edge) is found, and the other page is scrolled so that its element of the
// same id stands the same way at its top. Pages without such elements are
// left alone. The scroll a side makes on the other's behalf is not passed
// back, so the two never chase each other.
//
// An id travels from one page into the other's script only as an escaped
// string literal: no page can make the other run anything.

#include <memory>
#include <optional>
#include <string>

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

  // The scripts and the reading of their results, apart for tests.
  static const std::u16string& PassageAtTopScript();
  static std::u16string ScrollToPassageScript(const TVekPassagePosition& position);
  static std::optional<TVekPassagePosition> ParsePassage(const std::u16string& result);
  static std::u16string JsStringLiteral(const std::u16string& text);

 private:
  struct TSide {
    TVekBrowser* Browser = nullptr;
    bool Asking = false;            // a query of its top passage is running
    bool AskAgain = false;          // it scrolled again meanwhile
    bool Moving = false;            // being scrolled on the other's behalf
    std::optional<double> MovedTo;  // where that scroll left it
  };
  void Ask(int side);
  void Move(int side, const TVekPassagePosition& position);

  TSide FSides[2];
  bool FEnabled = false;
  // Callbacks that come after the object went find this expired.
  std::shared_ptr<TVekLinkedScrolling*> FSelf;
};
