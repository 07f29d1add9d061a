#include "display/cross_reference/comment_display.h"

#include <algorithm>
#include <vector>

#include "platform/browser.h"
#include "xml/core/uri.h"

namespace {

// The default file as the file URI the browser is sent to (ASCII: every
// other byte is escaped).
std::u16string FileUrl(const std::string& fileName) {
  const std::string uri = FilenameToFileUri(fileName, fuPlainDriveLetters);
  return std::u16string(uri.begin(), uri.end());
}

bool IsNameChar(char16_t c) {
  return c != u'>' && c != u'/' && c != u'=' && c != u'<' && c != u' ' && c != u'\t' &&
         c != u'\r' && c != u'\n' && c != u'"' && c != u'\'';
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

std::u16string AsciiLower(std::u16string_view s) {
  std::u16string lower(s);
  for (char16_t& c : lower)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return lower;
}

// What becomes of an element of a note.
enum class TNoteElement { Kept, TextOnly, Dropped };

TNoteElement NoteElementKind(std::u16string_view localName) {
  static const std::u16string_view kept[] = {u"p", u"br", u"em",   u"strong", u"i",
                                             u"b", u"u",  u"span", u"sub",    u"sup"};
  const std::u16string name = AsciiLower(localName);
  for (std::u16string_view k : kept)
    if (name == k) return TNoteElement::Kept;
  return name == u"a" ? TNoteElement::TextOnly : TNoteElement::Dropped;
}

void AppendEscaped(std::u16string& out, std::u16string_view text) {
  for (char16_t c : text) {
    if (c == u'&')
      out += u"&amp;";
    else if (c == u'<')
      out += u"&lt;";
    else if (c == u'>')
      out += u"&gt;";
    else if (c == u'"')
      out += u"&quot;";
    else
      out += c;
  }
}

// Text as the serializer wrote it: references stay, a stray ampersand and
// what could end an attribute or start a tag are escaped.
void AppendText(std::u16string& out, std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      std::size_t end = i + 1;
      if (end < text.size() && text[end] == u'#') ++end;
      while (end < text.size() && end - i < 40 &&
             ((text[end] >= u'a' && text[end] <= u'z') ||
              (text[end] >= u'A' && text[end] <= u'Z') || (text[end] >= u'0' && text[end] <= u'9')))
        ++end;
      if (end < text.size() && text[end] == u';' && end > i + 1) {
        out.append(text.substr(i, end - i + 1));
        i = end;
        continue;
      }
      out += u"&amp;";
    } else if (text[i] == u'<' || text[i] == u'>' || text[i] == u'"') {
      AppendEscaped(out, text.substr(i, 1));
    } else {
      out += text[i];
    }
  }
}

}  // namespace

std::u16string VekNoteMarkup(std::u16string_view markup) {
  std::u16string out;
  out.reserve(markup.size());
  // The open elements: the name written for each (empty when its tag was not
  // written); dropping counts the open elements whose content goes.
  std::vector<std::u16string> open;
  std::size_t dropping = 0;
  const std::size_t n = markup.size();
  std::size_t i = 0;
  auto skipPast = [&](std::u16string_view end) {
    const std::size_t at = markup.find(end, i);
    i = at == std::u16string_view::npos ? n : at + end.size();
  };
  while (i < n) {
    if (markup[i] != u'<') {
      const std::size_t next = std::min(markup.find(u'<', i), n);
      if (dropping == 0) AppendText(out, markup.substr(i, next - i));
      i = next;
      continue;
    }
    const std::u16string_view rest = markup.substr(i);
    if (rest.starts_with(u"<!--")) {
      skipPast(u"-->");
    } else if (rest.starts_with(u"<![CDATA[")) {
      const std::size_t from = i + 9;
      const std::size_t end = std::min(markup.find(u"]]>", from), n);
      if (dropping == 0) AppendEscaped(out, markup.substr(from, end - from));
      i = std::min(end + 3, n);
    } else if (rest.starts_with(u"<?") || rest.starts_with(u"<!")) {
      skipPast(u">");
    } else if (rest.starts_with(u"</")) {
      skipPast(u">");
      if (open.empty()) continue;
      if (dropping > 0) {
        --dropping;
      } else if (!open.back().empty()) {
        out += u"</" + open.back() + u">";
      }
      open.pop_back();
    } else {
      // A start tag: its name, then attributes up to the unquoted '>'.
      std::size_t j = i + 1;
      while (j < n && IsNameChar(markup[j])) ++j;
      const std::u16string_view name = markup.substr(i + 1, j - i - 1);
      std::u16string lang;
      bool empty = false;
      while (j < n && markup[j] != u'>') {
        if (markup[j] == u'/') {
          empty = true;
          ++j;
          continue;
        }
        if (IsBlank(markup[j])) {
          ++j;
          continue;
        }
        empty = false;
        const std::size_t nameStart = j;
        while (j < n && IsNameChar(markup[j])) ++j;
        const std::u16string_view attribute = markup.substr(nameStart, j - nameStart);
        while (j < n && IsBlank(markup[j])) ++j;
        if (j < n && markup[j] == u'=') {
          ++j;
          while (j < n && IsBlank(markup[j])) ++j;
          if (j < n && (markup[j] == u'"' || markup[j] == u'\'')) {
            const std::size_t close = markup.find(markup[j], j + 1);
            const std::size_t end = close == std::u16string_view::npos ? n : close;
            if (attribute == u"xml:lang" || attribute == u"lang")
              lang = std::u16string(markup.substr(j + 1, end - j - 1));
            j = std::min(end + 1, n);
          }
        } else if (attribute.empty()) {
          ++j;  // a character that starts no name: step over it
        }
      }
      i = std::min(j + 1, n);
      const std::size_t colon = name.find(u':');
      const TNoteElement kind =
          NoteElementKind(colon == std::u16string_view::npos ? name : name.substr(colon + 1));
      std::u16string written;
      if (dropping == 0 && kind == TNoteElement::Kept) {
        written = AsciiLower(colon == std::u16string_view::npos ? name : name.substr(colon + 1));
        out += u"<" + written;
        if (!lang.empty()) {
          out += u" lang=\"";
          AppendText(out, lang);  // as written in the attribute: already escaped
          out += u"\"";
        }
        out += u">";
      }
      if (empty) {
        if (!written.empty() && written != u"br") out += u"</" + written + u">";
        continue;
      }
      open.push_back(written == u"br" ? std::u16string() : written);  // br has no end tag
      if (dropping > 0 || kind == TNoteElement::Dropped) ++dropping;
    }
  }
  // Elements left open by markup cut short are closed.
  for (; !open.empty(); open.pop_back())
    if (dropping > 0)
      --dropping;
    else if (!open.back().empty())
      out += u"</" + open.back() + u">";
  return out;
}

std::u16string BuildNotePage(const std::u16string& markup, const std::u16string& fontFamily) {
  std::u16string page;
  page.reserve(markup.size() + 256);
  page +=
      u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
      u"\"http://www.w3.org/TR/html4/strict.dtd\">";
  page += u"<html><head>";
  page += u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">";
  page += u"<title></title></head>";
  page += u"<body style=\"font-family:'" + fontFamily + u"'\" >";
  page += VekNoteMarkup(markup);
  page += u"</body></html>";
  return page;
}

bool TVekCommentDisplay::ShowNote(const std::u16string& markup, const std::u16string& fontFamily) {
  if (!FBrowser) return true;
  if (!FBrowser->HasDocument() && !FDefaultFile.empty()) FBrowser->Navigate(FileUrl(FDefaultFile));
  FPage = BuildNotePage(markup, fontFamily);
  if (FBrowser->HasDocument()) FBrowser->WriteDocument(FPage);
  return true;
}
