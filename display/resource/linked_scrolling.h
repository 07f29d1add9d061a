#pragma once
// Linked scrolling of two browsers by passage: when one page scrolls, the
// passages at its top (the elements with an id that reach the top edge,
// innermost first) are found, and the other page is scrolled so that its
// element of the first of those ids it has stands the same way at its top. Pages without such
// elements are left alone. The scroll a side makes on the other's behalf is not passed back, so the
// two never chase each other.
//
// One side leads at a time: while its passage is asked for and the other
// page is moved there, what the other page reports is that move (or an old
// report that came late) and starts nothing. The engine may drop a script's
// answer or not report a scroll at all, so every wait has a time limit: an
// answer that never comes holds the link no longer than that, and an answer
// that comes after a newer question is ignored.
//
// An id travels from one page into the other's script only as an escaped
// string literal: no page can make the other run anything.

#include <chrono>
#include <functional>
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

  // How long a question or a move may wait for the page's answer, and how
  // long after a focus change the pages' own jumps are passed over.
  static constexpr std::chrono::milliseconds kWaitLimit{2000};
  static constexpr std::chrono::milliseconds kSettleLimit{3000};
  // The time the limits are measured in; the steady clock unless a test sets its own.
  using TClock = std::function<std::chrono::steady_clock::time_point()>;
  void SetClock(TClock clock);

 private:
  using TTime = std::chrono::steady_clock::time_point;
  enum class TPhase { None, Asking, Moving };
  struct TSide {
    TVekBrowser* Browser = nullptr;
    std::optional<double> MovedTo;  // where a scroll on the other's behalf left it
    TTime MovedAt{};
    int Settling = 0;  // scrolls still to pass over after a focus change
    TTime SettlingUntil{};
  };
  void Ask(int side);
  void Move(int side, const TVekPassagePositions& positions);
  void EndLead();
  TTime Now() const { return FClock ? FClock() : std::chrono::steady_clock::now(); }

  TSide FSides[2];
  bool FEnabled = false;
  // The lead under way: its side, what it waits for, since when, and
  // whether its side scrolled again meanwhile. Answers carry the serial of
  // their question; one that is not the lead's own is ignored.
  int FLead = -1;
  TPhase FPhase = TPhase::None;
  TTime FSince{};
  bool FLeadAgain = false;
  unsigned FSerial = 0;
  TClock FClock;
  // Callbacks that come after the object went find this expired.
  std::shared_ptr<TVekLinkedScrolling*> FSelf;
};
