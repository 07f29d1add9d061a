#include "xml/core/uri.h"

#include <type_traits>
#include <vector>

#include "base/exception.h"
#include "unicode/codecs.h"

namespace {

// The character sets of RFC 2396, over a code unit of either width.
bool IsAlpha(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsAlphaNum(char32_t c) { return IsAlpha(c) || IsDigit(c); }
bool IsHex(char32_t c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsMark(char32_t c) {
  return c == '-' || c == '_' || c == '.' || c == '!' || c == '~' || c == '*' || c == '\'' ||
         c == '(' || c == ')';
}
bool IsUnreserved(char32_t c) { return IsAlphaNum(c) || IsMark(c); }
bool IsReserved(char32_t c) {
  return c == ';' || c == '/' || c == '?' || c == ':' || c == '@' || c == '&' || c == '=' ||
         c == '+' || c == '$' || c == ',';
}
// pchar without the escapes, plus ";" and "/": what an absolute path holds.
bool IsAbsPathChar(char32_t c) {
  return IsUnreserved(c) || c == ':' || c == '@' || c == '&' || c == '=' || c == '+' || c == '$' ||
         c == ',' || c == ';' || c == '/';
}
bool IsRegNameChar(char32_t c) {
  return IsUnreserved(c) || c == '$' || c == ',' || c == ';' || c == ':' || c == '@' || c == '&' ||
         c == '=' || c == '+';
}
bool IsUricChar(char32_t c) { return IsReserved(c) || IsUnreserved(c); }

template <class TView>
char32_t UnitAt(TView s, std::size_t i) {
  return static_cast<std::make_unsigned_t<typename TView::value_type>>(s[i]);
}

// Every character allowed or part of an escape ("%" and two hexadecimal digits).
template <class TView, class TPredicate>
bool AllOf(TView s, TPredicate allowed) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = UnitAt(s, i);
    if (c == '%') {
      if (i + 2 >= s.size() || !IsHex(UnitAt(s, i + 1)) || !IsHex(UnitAt(s, i + 2))) return false;
      i += 2;
    } else if (c > 0x7F || !allowed(c)) {
      return false;
    }
  }
  return true;
}

template <class TView>
bool MatchesScheme(TView s) {
  if (s.empty() || !IsAlpha(UnitAt(s, 0))) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = UnitAt(s, i);
    if (c > 0x7F || !(IsAlphaNum(c) || c == '+' || c == '-' || c == '.')) return false;
  }
  return true;
}

// server or reg_name. Every character a server may hold (userinfo, "@",
// host, ":" and port) is also a reg_name character, so the authority is
// valid when it is empty (the empty server) or a reg_name.
template <class TView>
bool MatchesAuthority(TView s) {
  return AllOf(s, IsRegNameChar);
}

template <class TView>
bool MatchesAbsPath(TView s) {
  return !s.empty() && s[0] == '/' && AllOf(s, IsAbsPathChar);
}

template <class TView>
bool MatchesPath(TView s) {
  if (s.empty()) return true;
  if (s[0] == '/') return AllOf(s, IsAbsPathChar);
  return AllOf(s, IsUricChar);
}

template <class TView>
bool MatchesUricString(TView s) {
  return AllOf(s, IsUricChar);
}

template <class TView>
bool MatchesAbsoluteUri(TView text) {
  std::size_t colon = text.find(':');
  if (colon == TView::npos || !MatchesScheme(text.substr(0, colon))) return false;
  TView rest = text.substr(colon + 1);
  if (rest.empty()) return false;
  if (rest[0] != '/') {
    // opaque_part: uric_no_slash *uric
    return MatchesUricString(rest);
  }
  std::size_t question = rest.find('?');
  if (question != TView::npos) {
    if (!MatchesUricString(rest.substr(question + 1))) return false;
    rest = rest.substr(0, question);
  }
  if (rest.size() >= 2 && rest[1] == '/') {
    rest.remove_prefix(2);
    std::size_t slash = rest.find('/');
    if (!MatchesAuthority(rest.substr(0, slash))) return false;
    return slash == TView::npos || MatchesAbsPath(rest.substr(slash));
  }
  return MatchesAbsPath(rest);
}

bool IsDriveLetterName(std::string_view fileName) {
  return fileName.size() >= 2 && IsAlpha(static_cast<unsigned char>(fileName[0])) &&
         fileName[1] == ':';
}

// A path body (after its leading "/") that begins with a drive: "C:" or
// "C%3a", then the end or "/".
bool StartsWithDrive(std::string_view body) {
  if (body.empty() || !IsAlpha(static_cast<unsigned char>(body[0]))) return false;
  std::size_t after;
  if (body.size() >= 2 && body[1] == ':') {
    after = 2;
  } else if (body.size() >= 4 && body[1] == '%' && body[2] == '3' &&
             (body[3] == 'a' || body[3] == 'A')) {
    after = 4;
  } else {
    return false;
  }
  return after == body.size() || body[after] == '/';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

}  // namespace

template <class TString>
void TUriAnalyzer<TString>::Reset() {
  FAuthority.clear();
  FFragment.clear();
  FQuery.clear();
  FPath.clear();
  FScheme.clear();
  FHasAuthority = FHasFragment = FHasQuery = FHasScheme = false;
}

namespace {

template <class TString, class TView, class TMatch>
bool AssignComponent(TString& field, bool& flag, TView text, bool present, TMatch matches) {
  flag = present;
  if (present && matches(text)) {
    field.assign(text);
    return true;
  }
  field.clear();
  return !present;
}

}  // namespace

template <class TString>
bool TUriAnalyzer<TString>::AssignScheme(TView text, bool present) {
  return AssignComponent(FScheme, FHasScheme, text, present, MatchesScheme<TView>);
}

template <class TString>
bool TUriAnalyzer<TString>::AssignAuthority(TView text, bool present) {
  return AssignComponent(FAuthority, FHasAuthority, text, present, MatchesAuthority<TView>);
}

template <class TString>
bool TUriAnalyzer<TString>::AssignQuery(TView text, bool present) {
  return AssignComponent(FQuery, FHasQuery, text, present, MatchesUricString<TView>);
}

template <class TString>
bool TUriAnalyzer<TString>::AssignFragment(TView text, bool present) {
  return AssignComponent(FFragment, FHasFragment, text, present, MatchesUricString<TView>);
}

template <class TString>
bool TUriAnalyzer<TString>::AssignPath(TView text) {
  if (MatchesPath(text)) {
    FPath.assign(text);
    return true;
  }
  FPath.clear();
  return false;
}

template <class TString>
bool TUriAnalyzer<TString>::Analyze(TView text) {
  bool ok = true;
  TView rest = text;
  std::size_t colon = rest.find(':');
  if (colon != TView::npos) {
    ok &= AssignScheme(rest.substr(0, colon), true);
    rest = rest.substr(colon + 1);
  } else {
    ok &= AssignScheme({}, false);
  }
  std::size_t hash = rest.find('#');
  if (hash != TView::npos) {
    ok &= AssignFragment(rest.substr(hash + 1), true);
    rest = rest.substr(0, hash);
  } else {
    ok &= AssignFragment({}, false);
  }
  std::size_t question = rest.find('?');
  if (question != TView::npos) {
    ok &= AssignQuery(rest.substr(question + 1), true);
    rest = rest.substr(0, question);
  } else {
    ok &= AssignQuery({}, false);
  }
  if (rest.size() >= 2 && rest[0] == '/' && rest[1] == '/') {
    rest.remove_prefix(2);
    std::size_t slash = rest.find('/');
    ok &= AssignAuthority(rest.substr(0, slash), true);
    rest = slash == TView::npos ? TView{} : rest.substr(slash);
  } else {
    ok &= AssignAuthority({}, false);
  }
  ok &= AssignPath(rest);
  if (!ok) Reset();
  return ok;
}

template <class TString>
TString TUriAnalyzer<TString>::Compose() const {
  using TChar = typename TString::value_type;
  TString result;
  if (FHasScheme) {
    result += FScheme;
    result += TChar(':');
  }
  if (FHasAuthority) {
    result += TChar('/');
    result += TChar('/');
    result += FAuthority;
  }
  result += FPath;
  if (FHasQuery) {
    result += TChar('?');
    result += FQuery;
  }
  if (FHasFragment) {
    result += TChar('#');
    result += FFragment;
  }
  return result;
}

template class TUriAnalyzer<std::string>;
template class TUriAnalyzer<std::u16string>;

bool IsAbsoluteUri(std::string_view text) { return MatchesAbsoluteUri(text); }

bool IsAbsoluteUri(std::u16string_view text) { return MatchesAbsoluteUri(text); }

bool ResolveRelativeUri(std::u16string_view base, std::u16string_view reference,
                        std::u16string& result) {
  result.clear();
  TUriWideStrAnalyzer baseUri;
  TUriWideStrAnalyzer ref;
  if (!baseUri.Analyze(base) || !ref.Analyze(reference)) return false;
  if (!baseUri.HasScheme() && !ref.HasScheme()) return false;
  if (ref.HasScheme()) {
    result.assign(reference);
    return true;
  }
  if (ref.Path().empty() && !ref.HasAuthority() && !ref.HasQuery()) {
    baseUri.AssignFragment(ref.Fragment(), ref.HasFragment());
    result = baseUri.Compose();
    return true;
  }
  ref.AssignScheme(baseUri.Scheme(), true);
  if (!ref.HasAuthority()) {
    ref.AssignAuthority(baseUri.Authority(), baseUri.HasAuthority());
    if (ref.Path().empty() || ref.Path()[0] != u'/') {
      const std::u16string& basePath = baseUri.Path();
      std::size_t lastSlash = basePath.rfind(u'/');
      std::u16string merged;
      if (lastSlash != std::u16string::npos && lastSlash >= 1) {
        merged = basePath.substr(1, lastSlash);
      }
      merged += ref.Path();

      std::vector<std::u16string> segments;
      std::size_t start = 0;
      while (true) {
        std::size_t slash = merged.find(u'/', start);
        segments.push_back(merged.substr(start, slash - start));
        if (slash == std::u16string::npos) break;
        start = slash + 1;
      }
      if (segments.back() == u"." || segments.back() == u"..") segments.emplace_back();
      std::erase(segments, u".");
      // Each ".." takes the segment before it with it, unless that one is a
      // ".." too: then the path climbs above the root.
      bool removed = true;
      while (removed) {
        removed = false;
        for (std::size_t i = 1; i < segments.size(); ++i) {
          if (segments[i] == u".." && segments[i - 1] != u"..") {
            segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(i - 1),
                           segments.begin() + static_cast<std::ptrdiff_t>(i + 1));
            removed = true;
            break;
          }
        }
      }
      if (!segments.empty() && segments.front() == u"..") return false;
      std::u16string path;
      for (const std::u16string& segment : segments) {
        path += u'/';
        path += segment;
      }
      if (!ref.AssignPath(path)) return false;
    }
  }
  result = ref.Compose();
  return true;
}

std::string FilenameToFileUri(std::string_view fileName, unsigned options) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string result = (options & fuSetLocalhost) ? "file://localhost" : "file://";
  if (fileName.empty()) return result;
  // Every name keeps its "/" separators. Drive-letter and UNC names also
  // write "\" as "/"; POSIX names escape a "\", an ordinary character there.
  bool windowsForm = IsDriveLetterName(fileName) || fileName.substr(0, 2) == "\\\\";
  if (windowsForm || fileName[0] != '/') result += '/';
  for (char ch : fileName) {
    auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c) && c < 0x80) {
      result += ch;
    } else if (c == ':') {
      result += (options & fuPlainDriveLetters) ? ":" : "%3a";
    } else if (c == '\\' && windowsForm) {
      result += '/';
    } else if (c == '/') {
      result += '/';
    } else {
      result += '%';
      result += kHex[c >> 4];
      result += kHex[c & 15];
    }
  }
  return result;
}

bool FileUriToFilename(std::string_view uri, std::string& fileName, std::string& authority,
                       std::string& fragment, std::string& query) {
  fileName.clear();
  authority.clear();
  fragment.clear();
  query.clear();
  TUriStrAnalyzer analyzer;
  if (!analyzer.Analyze(uri)) return false;
  const std::string& scheme = analyzer.Scheme();
  if (scheme.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    char c = scheme[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != "file"[i]) return false;
  }
  std::string_view path = analyzer.Path();
  std::string_view body = path.substr(0, 1) == "/" ? path.substr(1) : path;
  bool windowsForm = StartsWithDrive(body) || body.substr(0, 2) == "//";
  std::string_view source = windowsForm ? body : path;
  std::string name;
  name.reserve(source.size());
  for (std::size_t i = 0; i < source.size(); ++i) {
    char c = source[i];
    if (c == '%') {
      // The path production has checked the two hexadecimal digits.
      c = static_cast<char>(HexValue(source[i + 1]) * 16 + HexValue(source[i + 2]));
      // A NUL byte would cut the name short wherever it is used.
      if (c == '\0') return false;
      name += c;
      i += 2;
    } else if (c == '/' && windowsForm) {
      name += '\\';
    } else {
      name += c;
    }
  }
  fileName = std::move(name);
  authority = analyzer.Authority();
  if (analyzer.HasFragment()) fragment = "#" + analyzer.Fragment();
  if (analyzer.HasQuery()) query = "?" + analyzer.Query();
  return true;
}

bool FileUriToFilenameWide(std::u16string_view uri, std::string& fileName, std::string& authority,
                           std::string& fragment, std::string& query) {
  std::string ascii;
  try {
    ascii = WideToASCII(uri);
  } catch (const EConvertError&) {
    ascii.clear();
  }
  return FileUriToFilename(ascii, fileName, authority, fragment, query);
}
