#include "display/resource/linked_scrolling.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/browser.h"
#include "unicode/codecs.h"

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
}

TVekLinkedScrolling::~TVekLinkedScrolling() { SetEnabled(false); }

void TVekLinkedScrolling::SetClock(TClock clock) { FClock = std::move(clock); }

void TVekLinkedScrolling::SetEnabled(bool value) {
  if (value == FEnabled || !FSides[0].Browser || !FSides[1].Browser) return;
  FEnabled = value;
  // Whatever was under way answers to no one now.
  EndLead();
  // The pages are watched only while they are linked.
  for (int side = 0; side < 2; ++side) {
    TSide& s = FSides[side];
    s.MovedTo.reset();
    s.Settling = 0;
    if (!FEnabled) {
      s.Browser->SetOnScrolled(nullptr);
      continue;
    }
    std::weak_ptr<TVekLinkedScrolling*> self = FSelf;
    s.Browser->SetOnScrolled([self, side](double y) {
      if (auto me = self.lock()) (*me)->Scrolled(side, y);
    });
  }
  // Linking brings the right side to the left side's passage at once.
  if (FEnabled) Ask(0);
}

void TVekLinkedScrolling::Scrolled(int side, double y) {
  if (!FEnabled || side < 0 || side > 1) return;
  TSide& s = FSides[side];
  const TTime now = Now();
  // A lead whose answer is overdue is given up: the page dropped it.
  if (FLead >= 0 && now - FSince > kWaitLimit) EndLead();
  // The jump to a new item's passage is the page's own; a page already
  // there reports none, so the passing over ends in time.
  if (s.Settling > 0) {
    if (now <= s.SettlingUntil) {
      --s.Settling;
      return;
    }
    s.Settling = 0;
  }
  if (FLead == side) {
    FLeadAgain = true;
    return;
  }
  // The page being led reports the move made on its behalf, or an older
  // scroll reported late: it may not lead against the lead.
  if (FLead >= 0) return;
  if (s.MovedTo) {
    const bool echo = std::abs(y - *s.MovedTo) < 1.5 && now - s.MovedAt <= kWaitLimit;
    s.MovedTo.reset();
    if (echo) return;
  }
  Ask(side);
}

void TVekLinkedScrolling::FocusChanged() {
  if (!FEnabled) return;
  // An answer about the pages that are going moves nothing.
  EndLead();
  const TTime until = Now() + kSettleLimit;
  for (TSide& s : FSides) {
    // A page sent to another document reports its top first, then its passage.
    s.Settling = 2;
    s.SettlingUntil = until;
    s.MovedTo.reset();
  }
}

void TVekLinkedScrolling::EndLead() {
  FLead = -1;
  FPhase = TPhase::None;
  FLeadAgain = false;
  ++FSerial;
}

void TVekLinkedScrolling::Ask(int side) {
  EndLead();
  FLead = side;
  FPhase = TPhase::Asking;
  FSince = Now();
  const unsigned serial = FSerial;
  std::weak_ptr<TVekLinkedScrolling*> self = FSelf;
  FSides[side].Browser->RunScript(
      PassageAtTopScript(), [self, side, serial](const std::u16string& result) {
        auto me = self.lock();
        if (!me) return;
        TVekLinkedScrolling& linked = **me;
        if (!linked.FEnabled || linked.FSerial != serial || linked.FPhase != TPhase::Asking) return;
        const TVekPassagePositions positions = ParsePassages(result);
        if (!positions.empty()) {
          linked.Move(1 - side, positions);
        } else if (linked.FLeadAgain) {
          linked.Ask(side);
        } else {
          linked.EndLead();
        }
      });
}

void TVekLinkedScrolling::Move(int side, const TVekPassagePositions& positions) {
  // Still the lead of the other side, now waiting for this one to be moved.
  FPhase = TPhase::Moving;
  FSince = Now();
  FSides[side].MovedTo.reset();
  const unsigned serial = FSerial;
  std::weak_ptr<TVekLinkedScrolling*> self = FSelf;
  FSides[side].Browser->RunScript(
      ScrollToPassageScript(positions), [self, side, serial](const std::u16string& result) {
        auto me = self.lock();
        if (!me) return;
        TVekLinkedScrolling& linked = **me;
        if (!linked.FEnabled || linked.FSerial != serial || linked.FPhase != TPhase::Moving) return;
        TSide& moved = linked.FSides[side];
        moved.MovedTo = Number(result);
        moved.MovedAt = linked.Now();
        // The leader scrolled on meanwhile: where it stands now is asked anew.
        if (linked.FLeadAgain) {
          linked.Ask(1 - side);
        } else {
          linked.EndLead();
        }
      });
}

const std::u16string& TVekLinkedScrolling::PassageAtTopScript() {
  // The elements that reach the top edge, in document order, are the
  // passages there from the outermost in; without one, the first that shows
  // below the edge. The page scrolls by whole pixels and lays out by
  // fractions: within a pixel of the edge is at the edge. One line a
  // passage, innermost first, its id percent-encoded so that it holds no
  // blank or line break.
  static const std::u16string script =
      u"(function () {"
      u"  var at = [], below = null;"
      u"  var all = document.querySelectorAll('[id]');"
      u"  for (var i = 0; i < all.length; ++i) {"
      u"    var r = all[i].getBoundingClientRect();"
      u"    if (!all[i].id || r.height <= 0 || r.bottom <= 0) continue;"
      u"    if (r.top < 1) at.unshift([all[i], r]);"
      u"    else if (!below) below = [all[i], r];"
      u"  }"
      u"  var lines = [];"
      u"  function add(kind, value, e) {"
      u"    try { lines.push(kind + ' ' + value + ' ' + encodeURIComponent(e.id)); } catch (x) {}"
      u"  }"
      u"  at.forEach(function (a) { add('f', Math.max(0, -a[1].top / a[1].height), a[0]); });"
      u"  if (!at.length && below) add('p', below[1].top, below[0]);"
      u"  return lines.join('\\n');"
      u"})()";
  return script;
}

std::u16string TVekLinkedScrolling::ScrollToPassageScript(const TVekPassagePositions& positions) {
  std::u16string list;
  for (const TVekPassagePosition& p : positions) {
    if (!list.empty()) list += u", ";
    list += u"[" + JsStringLiteral(p.Id) + u", " + (p.Below ? u"true" : u"false") + u", " +
            Decimal(p.Value) + u"]";
  }
  return u"(function (passages) {"
         u"  for (var i = 0; i < passages.length; ++i) {"
         u"    var e = document.getElementById(passages[i][0]);"
         u"    if (!e) continue;"
         u"    var r = e.getBoundingClientRect();"
         u"    var v = passages[i][2];"
         u"    var y = window.scrollY + r.top + (passages[i][1] ? -v : v * r.height);"
         u"    window.scrollTo({top: y, left: window.scrollX, behavior: 'instant'});"
         u"    return String(window.scrollY);"
         u"  }"
         u"  return '';"
         u"})([" +
         list + u"])";
}

namespace {

// A percent-encoded id as the page's encodeURIComponent wrote it.
std::optional<std::u16string> PercentDecoded(std::u16string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'%') {
      if (i + 2 >= text.size()) return std::nullopt;
      unsigned value = 0;
      for (std::size_t k = i + 1; k <= i + 2; ++k) {
        const char16_t h = text[k];
        value = value * 16 + (h >= u'0' && h <= u'9'   ? h - u'0'
                              : h >= u'A' && h <= u'F' ? h - u'A' + 10
                              : h >= u'a' && h <= u'f' ? h - u'a' + 10
                                                       : 256);
        if (value >= 256) return std::nullopt;
      }
      bytes += static_cast<char>(value);
      i += 2;
    } else if (c > u' ' && c < 0x7F) {
      bytes += static_cast<char>(c);
    } else {
      return std::nullopt;
    }
  }
  return UTF8ToWide(bytes);
}

}  // namespace

TVekPassagePositions TVekLinkedScrolling::ParsePassages(const std::u16string& result) {
  // Lines of "f FRACTION ID" or "p PIXELS ID".
  TVekPassagePositions positions;
  std::size_t start = 0;
  while (start < result.size()) {
    std::size_t end = result.find(u'\n', start);
    if (end == std::u16string::npos) end = result.size();
    const std::u16string_view line = std::u16string_view(result).substr(start, end - start);
    start = end + 1;
    if (line.size() < 5 || (line[0] != u'f' && line[0] != u'p') || line[1] != u' ') return {};
    const std::size_t blank = line.find(u' ', 2);
    if (blank == std::u16string_view::npos || blank + 1 >= line.size()) return {};
    const std::optional<double> value = Number(line.substr(2, blank - 2));
    const std::optional<std::u16string> id = PercentDecoded(line.substr(blank + 1));
    if (!value || !id || id->empty()) return {};
    TVekPassagePosition position;
    position.Below = line[0] == u'p';
    position.Value = position.Below ? *value : std::clamp(*value, 0.0, 1.0);
    position.Id = *id;
    positions.push_back(std::move(position));
  }
  return positions;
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
