#include "display/resource/linked_scrolling.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/browser.h"

namespace {

// Reads a decimal number from ASCII code units; none for anything else.
std::optional<double> Number(std::u16string_view text) {
  std::string ascii;
  for (char16_t c : text) {
    if (c > 0x7F) return std::nullopt;
    ascii += static_cast<char>(c);
  }
  double value = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::u16string Decimal(double value) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) return u"0";
  return std::u16string(buffer, end);
}

}  // namespace

TVekLinkedScrolling::TVekLinkedScrolling(TVekBrowser* left, TVekBrowser* right)
    : FSelf(std::make_shared<TVekLinkedScrolling*>(this)) {
  FSides[0].Browser = left;
  FSides[1].Browser = right;
  for (int side = 0; side < 2; ++side) {
    if (!FSides[side].Browser) continue;
    std::weak_ptr<TVekLinkedScrolling*> self = FSelf;
    FSides[side].Browser->SetOnScrolled([self, side](double y) {
      if (auto me = self.lock()) (*me)->Scrolled(side, y);
    });
  }
}

TVekLinkedScrolling::~TVekLinkedScrolling() {
  for (TSide& s : FSides)
    if (s.Browser) s.Browser->SetOnScrolled(nullptr);
}

void TVekLinkedScrolling::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  for (TSide& s : FSides) {
    s.AskAgain = false;
    s.MovedTo.reset();
  }
  // Linking brings the right side to the left side's passage at once.
  if (FEnabled && FSides[0].Browser && FSides[1].Browser && !FSides[0].Asking) Ask(0);
}

void TVekLinkedScrolling::Scrolled(int side, double y) {
  if (!FEnabled || side < 0 || side > 1 || !FSides[1 - side].Browser) return;
  TSide& s = FSides[side];
  // A scroll made on the other side's behalf goes no further.
  if (s.Moving) return;
  if (s.MovedTo) {
    const bool echo = std::abs(y - *s.MovedTo) < 1.5;
    s.MovedTo.reset();
    if (echo) return;
  }
  if (s.Asking) {
    s.AskAgain = true;
    return;
  }
  Ask(side);
}

void TVekLinkedScrolling::Ask(int side) {
  TSide& s = FSides[side];
  s.Asking = true;
  std::weak_ptr<TVekLinkedScrolling*> self = FSelf;
  s.Browser->RunScript(PassageAtTopScript(), [self, side](const std::u16string& result) {
    auto me = self.lock();
    if (!me) return;
    TVekLinkedScrolling& linked = **me;
    TSide& asked = linked.FSides[side];
    asked.Asking = false;
    if (!linked.FEnabled) return;
    if (auto position = ParsePassage(result)) linked.Move(1 - side, *position);
    if (asked.AskAgain) {
      asked.AskAgain = false;
      linked.Ask(side);
    }
  });
}

void TVekLinkedScrolling::Move(int side, const TVekPassagePosition& position) {
  TSide& s = FSides[side];
  s.Moving = true;
  s.MovedTo.reset();
  std::weak_ptr<TVekLinkedScrolling*> self = FSelf;
  s.Browser->RunScript(ScrollToPassageScript(position), [self, side](const std::u16string& result) {
    auto me = self.lock();
    if (!me) return;
    TSide& moved = (*me)->FSides[side];
    moved.Moving = false;
    moved.MovedTo = Number(result);
  });
}

const std::u16string& TVekLinkedScrolling::PassageAtTopScript() {
  // The last element in document order that reaches the top edge is the
  // innermost there; without one, the first that shows below the edge. The
  // page scrolls by whole pixels and lays out by fractions: within a pixel
  // of the edge is at the edge.
  static const std::u16string script =
      u"(function () {"
      u"  var at = null, below = null;"
      u"  var all = document.querySelectorAll('[id]');"
      u"  for (var i = 0; i < all.length; ++i) {"
      u"    var r = all[i].getBoundingClientRect();"
      u"    if (!all[i].id || r.height <= 0 || r.bottom <= 0) continue;"
      u"    if (r.top < 1) at = [all[i], r];"
      u"    else if (!below) below = [all[i], r];"
      u"  }"
      u"  if (at) return 'f ' + Math.max(0, -at[1].top / at[1].height) + ' ' + at[0].id;"
      u"  if (below) return 'p ' + below[1].top + ' ' + below[0].id;"
      u"  return '';"
      u"})()";
  return script;
}

std::u16string TVekLinkedScrolling::ScrollToPassageScript(const TVekPassagePosition& position) {
  return u"(function (id, below, v) {"
         u"  var e = document.getElementById(id);"
         u"  if (!e) return '';"
         u"  var r = e.getBoundingClientRect();"
         u"  var y = window.scrollY + r.top + (below ? -v : v * r.height);"
         u"  window.scrollTo({top: y, left: window.scrollX, behavior: 'instant'});"
         u"  return String(window.scrollY);"
         u"})(" +
         JsStringLiteral(position.Id) + u", " + (position.Below ? u"true" : u"false") + u", " +
         Decimal(position.Value) + u")";
}

std::optional<TVekPassagePosition> TVekLinkedScrolling::ParsePassage(const std::u16string& result) {
  // "f FRACTION ID" or "p PIXELS ID"; the id is the rest, blanks and all.
  if (result.size() < 5 || (result[0] != u'f' && result[0] != u'p') || result[1] != u' ')
    return std::nullopt;
  const std::size_t blank = result.find(u' ', 2);
  if (blank == std::u16string::npos || blank + 1 >= result.size()) return std::nullopt;
  const std::optional<double> value = Number(std::u16string_view(result).substr(2, blank - 2));
  if (!value) return std::nullopt;
  TVekPassagePosition position;
  position.Below = result[0] == u'p';
  position.Value = position.Below ? *value : std::clamp(*value, 0.0, 1.0);
  position.Id = result.substr(blank + 1);
  return position;
}

std::u16string TVekLinkedScrolling::JsStringLiteral(const std::u16string& text) {
  static constexpr char16_t kHex[] = u"0123456789abcdef";
  std::u16string out = u"\"";
  for (char16_t c : text) {
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
        c == u'-' || c == u'_' || c == u'.' || c == u':') {
      out += c;
    } else {
      out += u"\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
    }
  }
  return out + u"\"";
}
