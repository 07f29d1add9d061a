#include "importer/tei_edition.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <set>
#include <stdexcept>
#include <system_error>
#include <unordered_map>

#include "importer/plain_ascii.h"
#include "unicode/codecs.h"
#include "xml/core/dom_error.h"
#include "xml/core/namespaces.h"
#include "xml/core/xml_names.h"
#include "xml/dom/attr.h"
#include "xml/dom/character_data.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/io/dtd/standard_read.h"
#include "xml/xpath/xpath.h"

namespace {

using namespace std::literals;

constexpr std::u16string_view kTeiNamespace = u"http://www.tei-c.org/ns/1.0";
constexpr std::size_t kHeadingLength = 60;
// Citation schemes have a handful of levels; the passages' tree is nested
// that deep wherever it goes, so a bound keeps a hostile file from
// exhausting the stack of whoever walks or frees it.
constexpr std::size_t kMaxLevels = 32;

// a == b for a name against a literal: inline, with the literal's length
// known, as the page writer asks it of every element many times.
inline bool same(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), b.size() * sizeof(char16_t)) == 0;
}

// A passage as found, before it becomes a TTeiPassage.
struct TFound {
  const TdomElement* Node = nullptr;
  std::u16string Reference;
  std::u16string Piece;  // this level's part of the reference
  std::size_t Parent = SIZE_MAX;
  std::string Anchor;
  std::vector<std::size_t> Children;
};

class TReader {
 public:
  TReader(const std::filesystem::path& file, const TTeiReadOptions& options)
      : FFile(file), FFileName(file.string()), FOptions(options) {}

  TTeiEdition Run();

 private:
  const std::filesystem::path& FFile;
  std::string FFileName;
  const TTeiReadOptions& FOptions;
  TTeiEdition FEdition;
  std::vector<TFound> FFound;
  std::vector<std::size_t> FTop;
  std::uintmax_t FFileBytes = 0;

  void problem(const std::string& message) { addLine(FFileName + ": " + message); }
  // A report line stays one line whatever text of the file it quotes.
  void addLine(std::string line) {
    for (char& c : line)
      if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    FEdition.Problems.push_back(std::move(line));
  }
  bool cancelled() {
    if (FOptions.Cancelled && FOptions.Cancelled()) {
      problem("the read was cancelled");
      return true;
    }
    return false;
  }

  bool checkFile();
  bool readScheme(TdomDocument* doc);
  bool readCtsScheme(TdomDocument* doc, const std::vector<TdomNode*>& patterns);
  bool readDivisions(TdomDocument* doc);
  void addPassage(std::size_t parent, const TdomElement* node, const std::u16string& piece,
                  std::set<std::u16string>& seen);
  TTeiPassage makePassage(std::size_t index, const std::string& pageFile, std::u16string* heading);
  void renderPages();
};

TXmlXPathBindings teiBinding() { return {{u"tei", std::u16string(kTeiNamespace)}}; }

std::vector<TdomNode*> select(TdomNode* context, std::u16string_view expression) {
  TXmlXPathCompiled c = TXmlXPathExpression::Compile(expression, nullptr, teiBinding());
  return c.Ok() ? c.Expression.Evaluate(context) : std::vector<TdomNode*>{};
}

bool isTei(const TdomNode* node, std::u16string_view local) {
  // The local name first: it is short and seldom matches.
  return node && node->nodeType() == ELEMENT_NODE && same(node->localName(), local) &&
         same(node->namespaceURI(), kTeiNamespace);
}

std::u16string attribute(const TdomElement* e, std::u16string_view ns, std::u16string_view local) {
  if (!e->hasAttributes()) return {};
  TdomAttr* attr = e->getAttributeNodeNS(ns, local);
  if (!attr) return {};
  // Most values are their stored text: no reference, no white space to normalize.
  const std::u16string_view stored = attr->nodeValueView();
  if (std::none_of(stored.begin(), stored.end(),
                   [](char16_t c) { return c == u'&' || c == u'\t' || c == u'\n' || c == u'\r'; }))
    return std::u16string(stored);
  try {
    return attr->value();
  } catch (...) {
    return attr->nodeValue();
  }
}
std::u16string attribute(const TdomElement* e, std::u16string_view local) {
  return attribute(e, u"", local);
}
std::u16string langOf(const TdomElement* e) { return attribute(e, XML_NAMESPACE, u"lang"); }

std::string utf8(std::u16string_view s) { return WideToUTF8(s); }

// The predefined entities stay reference nodes without children in the tree.
char16_t predefinedChar(const TdomNode* reference) {
  return reference->firstChild() ? 0 : PredefinedEntityChar(reference->nodeName());
}

std::u16string trimmed(std::u16string_view s) {
  auto white = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
  while (!s.empty() && white(s.front())) s.remove_prefix(1);
  while (!s.empty() && white(s.back())) s.remove_suffix(1);
  return std::u16string(s);
}

// The next node in document order inside root, not entering skipped nodes.
template <typename Skip>
const TdomNode* nextIn(const TdomNode* node, const TdomNode* root, bool enter, Skip skip) {
  if (enter && node->firstChild()) {
    const TdomNode* c = node->firstChild();
    while (c && skip(c)) c = c->nextSibling();
    if (c) return c;
  }
  for (;;) {
    if (node == root) return nullptr;
    for (const TdomNode* s = node->nextSibling(); s; s = s->nextSibling())
      if (!skip(s)) return s;
    node = node->parentNode();
  }
}

// The text of node without its notes, whitespace collapsed, gathered only
// as far as limit units (a book without a head gives its first words) into
// text, which has room for limit + 1; answers how many were written.
std::size_t collapsedText(const TdomNode* root, std::size_t limit, char16_t* text) {
  // A blank and a character may go in after limit - 1.
  std::size_t size = 0;
  bool space = false;
  auto skip = [](const TdomNode* n) { return isTei(n, u"note"); };
  for (const TdomNode* n = root; n && size < limit; n = nextIn(n, root, true, skip)) {
    char16_t one = 0;
    if (n->nodeType() == ENTITY_REFERENCE_NODE) {
      one = predefinedChar(n);
      if (!one) continue;
    } else if (n->nodeType() != TEXT_NODE && n->nodeType() != CDATA_SECTION_NODE) {
      continue;
    }
    const std::u16string_view value =
        one ? std::u16string_view(&one, 1) : static_cast<const TdomCharacterData*>(n)->dataView();
    for (std::size_t i = 0; i < value.size() && size < limit; ++i) {
      const char16_t c = value[i];
      if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
        space = size != 0;
        continue;
      }
      if (space) text[size++] = u' ';
      space = false;
      text[size++] = c;
    }
  }
  return size;
}

// The passage's head, else its first words: at most about 60 units, cut at
// a clause where one ends late enough, else at a word, and marked "…".
std::u16string headingOf(const TdomElement* node) {
  char16_t buffer[kHeadingLength + 3];
  for (const TdomNode* c = node->firstChild(); c; c = c->nextSibling())
    if (isTei(c, u"head")) {
      const std::size_t size = collapsedText(c, kHeadingLength + 1, buffer);
      if (size == 0) continue;
      if (size <= kHeadingLength) return std::u16string(buffer, size);
      std::u16string head(buffer, kHeadingLength);
      head += u'…';
      return head;
    }
  const std::size_t size = collapsedText(node, kHeadingLength + 1, buffer);
  const std::u16string_view text(buffer, size);
  if (size <= kHeadingLength) return std::u16string(text);
  std::size_t cut = std::u16string::npos;
  for (std::size_t i = kHeadingLength; i > kHeadingLength / 3; --i)
    if (text[i] == u',' || text[i] == u';' || text[i] == u':' || text[i] == u'.' ||
        text[i] == u'·') {
      cut = i;
      break;
    }
  if (cut == std::u16string::npos) {
    cut = text.rfind(u' ', kHeadingLength);
    if (cut == std::u16string::npos || cut < kHeadingLength / 3) cut = kHeadingLength;
  }
  while (cut > 0 && (text[cut - 1] == u' ' || text[cut - 1] == u',' || text[cut - 1] == u';' ||
                     text[cut - 1] == u':'))
    --cut;
  std::u16string heading;
  heading.reserve(cut + 1);
  heading.append(text.substr(0, cut));
  heading += u'…';
  return heading;
}

// A form of text that is safe as a file name part, an HTML id and a URI
// fragment: letters, digits, "." and "-" stay, every other character
// becomes "_" + its code point in hex + "_", so that different texts
// never share a form.
std::string safeForm(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
        c == '-') {
      out += static_cast<char>(c);
    } else {
      static const char* hex = "0123456789abcdef";
      std::string h;
      for (char32_t v = c; v; v >>= 4) h.insert(h.begin(), hex[v & 15]);
      out += '_' + (h.empty() ? std::string("0") : h) + '_';
    }
  }
  return out;
}

// A file name part of bounded length: long forms keep their start and a
// hash of the whole.
std::string fileNamePart(std::u16string_view text) {
  std::string form = safeForm(text);
  if (form.size() <= 100) return form;
  std::uint64_t hash = 1469598103934665603ull;
  for (char c : form) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  static const char* hex = "0123456789abcdef";
  std::string h;
  for (int i = 0; i < 16; ++i) h += hex[(hash >> (60 - 4 * i)) & 15];
  return form.substr(0, 80) + "_" + h;
}

// Writes text as UTF-8 with the characters markup gives a meaning escaped
// into out, which has room for six bytes a unit ("&quot;"; a pair takes at
// most four); answers the end. A lone surrogate becomes U+FFFD.
char* escapeChunk(std::u16string_view text, char* p) {
  auto put = [&p](const char* s, std::size_t n) {
    std::memcpy(p, s, n);
    p += n;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.size() - i >= 8) {
      const std::size_t run = CopyPlainAscii(text.data() + i, text.size() - i, p);
      p += run;
      i += run;
      if (i == text.size()) break;
    }
    char32_t c = text[i];
    switch (c) {
      case u'&':
        put("&amp;", 5);
        continue;
      case u'<':
        put("&lt;", 4);
        continue;
      case u'>':
        put("&gt;", 4);
        continue;
      case u'"':
        put("&quot;", 6);
        continue;
      case u'\'':
        put("&#39;", 5);
        continue;
      default:
        break;
    }
    if (c < 0x80) {
      *p++ = static_cast<char>(c);
      continue;
    }
    if (c >= 0xD800 && c < 0xE000) {
      if (c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        ++i;
      } else {
        c = 0xFFFD;
      }
    }
    if (c < 0x800) {
      *p++ = static_cast<char>(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
      *p++ = static_cast<char>(0xE0 | (c >> 12));
      *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    } else {
      *p++ = static_cast<char>(0xF0 | (c >> 18));
      *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return p;
}

// Appends text escaped. Written through a buffer on the stack, a chunk at a
// time (never between the units of a pair), so that the page is not first
// filled with room for the longest form of every unit.
void escapeInto(std::string& out, std::u16string_view text) {
  constexpr std::size_t kChunk = 1024;
  char buffer[6 * kChunk];
  while (!text.empty()) {
    std::size_t n = std::min(text.size(), kChunk);
    if (n < text.size() && text[n - 1] >= 0xD800 && text[n - 1] < 0xDC00) --n;
    out.append(buffer, static_cast<std::size_t>(escapeChunk(text.substr(0, n), buffer) - buffer));
    text.remove_prefix(n);
  }
}
std::string escaped(std::u16string_view text) {
  std::string out;
  escapeInto(out, text);
  return out;
}
std::string escaped(std::string_view bytes) { return escaped(UTF8ToWide(bytes)); }

// The number of levels a matchPattern captures: its groups.
int groupsIn(std::u16string_view pattern) {
  int groups = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == u'\\') {
      ++i;
    } else if (pattern[i] == u'(' && (i + 1 >= pattern.size() || pattern[i + 1] != u'?')) {
      ++groups;
    }
  }
  return groups;
}

// The level-k expression of a replacementPattern: "$j" of the levels
// above becomes the variable $levelj, whatever quotes stood round it, and
// the comparison with "$k" becomes a test for its attribute, whose name
// comes back in attributeName. False with why when the pattern is not of
// that form.
//
// With variablesAbove false, the comparisons of the levels above become
// tests for their attributes as well: the whole level in one expression.
bool levelExpression(std::u16string pattern, int level, bool variablesAbove,
                     std::u16string& expression, std::u16string& attributeName, std::string& why) {
  for (int j = 1; j <= level; ++j) {
    std::u16string token(1, u'$');
    token += UTF8ToWide(std::to_string(j));
    for (std::size_t at = pattern.find(token); at != std::u16string::npos;
         at = pattern.find(token, at + 1)) {
      const std::size_t end = at + token.size();
      if (end < pattern.size() && pattern[end] >= u'0' && pattern[end] <= u'9') continue;
      std::size_t from = at, to = end;
      if (at > 0 && (pattern[at - 1] == u'\'' || pattern[at - 1] == u'"')) {
        if (end >= pattern.size() || pattern[end] != pattern[at - 1]) {
          why = "\"" + utf8(token) + "\" stands inside a longer literal";
          return false;
        }
        from = at - 1;
        to = end + 1;
      }
      if (j < level && variablesAbove) {
        const std::u16string variable = u"$level" + UTF8ToWide(std::to_string(j));
        pattern.replace(from, to - from, variable);
        at = from + variable.size() - 1;
        continue;
      }
      // "@NAME = '$k'": keep "@NAME".
      std::size_t eq = from;
      while (eq > 0 && pattern[eq - 1] == u' ') --eq;
      if (eq == 0 || pattern[eq - 1] != u'=') {
        why = "\"" + utf8(token) + "\" is not compared with an attribute";
        return false;
      }
      std::size_t nameEnd = eq - 1;
      while (nameEnd > 0 && pattern[nameEnd - 1] == u' ') --nameEnd;
      std::size_t nameStart = nameEnd;
      while (nameStart > 0 && pattern[nameStart - 1] != u'@' && pattern[nameStart - 1] != u'[' &&
             pattern[nameStart - 1] != u' ' && pattern[nameStart - 1] != u'(')
        --nameStart;
      if (nameStart == 0 || pattern[nameStart - 1] != u'@' || nameStart == nameEnd) {
        why = "\"" + utf8(token) + "\" is not compared with an attribute";
        return false;
      }
      if (j < level) {
        pattern.erase(nameEnd, to - nameEnd);
        at = nameEnd;
        continue;
      }
      if (!attributeName.empty()) {
        why = "\"" + utf8(token) + "\" stands more than once";
        return false;
      }
      attributeName = pattern.substr(nameStart, nameEnd - nameStart);
      // Only the last step may name this level, or its passages would not
      // be the nodes the expression selects.
      int depth = 0;
      char16_t quote = 0;
      for (std::size_t i = to; i < pattern.size(); ++i) {
        const char16_t c = pattern[i];
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == u'\'' || c == u'"') {
          quote = c;
        } else if (c == u'[') {
          ++depth;
        } else if (c == u']') {
          --depth;
        } else if (c == u'/' && depth < 0) {
          why = "\"" + utf8(token) + "\" is not in the last step";
          return false;
        }
      }
      pattern.erase(nameEnd, to - nameEnd);
      at = nameEnd;
    }
  }
  if (attributeName.empty()) {
    why = "it does not contain $" + std::to_string(level);
    return false;
  }
  expression = std::move(pattern);
  return true;
}

bool TReader::checkFile() {
  std::error_code ec;
  const auto status = std::filesystem::status(FFile, ec);
  if (ec || !std::filesystem::exists(status)) {
    problem("the file cannot be found");
    return false;
  }
  if (!std::filesystem::is_regular_file(status)) {
    problem("not a regular file");
    return false;
  }
  const std::uintmax_t size = std::filesystem::file_size(FFile, ec);
  if (ec) {
    problem("the file cannot be read: " + ec.message());
    return false;
  }
  FFileBytes = size;
  if (size > FOptions.MaxFileBytes) {
    problem("the file has " + std::to_string(size) + " bytes, more than the " +
            std::to_string(FOptions.MaxFileBytes) + " an edition may have; it was not read");
    return false;
  }
  return true;
}

void TReader::addPassage(std::size_t parent, const TdomElement* node, const std::u16string& piece,
                         std::set<std::u16string>& seen) {
  std::u16string reference;
  if (parent != SIZE_MAX) {
    reference = FFound[parent].Reference;
    reference += u'.';
  }
  std::u16string value = trimmed(piece);
  if (value.empty()) {
    problem("a passage " +
            (parent == SIZE_MAX ? std::string("at the top level")
                                : "in " + utf8(FFound[parent].Reference)) +
            " has an empty reference; it is left out");
    return;
  }
  reference += value;
  if (!seen.insert(value).second) {
    problem("the reference " + utf8(reference) + " is given twice; the second is left out");
    return;
  }
  std::string anchor = safeForm(reference);
  FFound.push_back({node, std::move(reference), std::move(value), parent, std::move(anchor), {}});
  if (parent == SIZE_MAX)
    FTop.push_back(FFound.size() - 1);
  else
    FFound[parent].Children.push_back(FFound.size() - 1);
}

bool TReader::readCtsScheme(TdomDocument* doc, const std::vector<TdomNode*>& patterns) {
  // Patterns of the first CTS declaration, by the number of levels they match.
  const TdomNode* declaration = patterns.front()->parentNode();
  std::vector<const TdomElement*> byLevel;
  for (TdomNode* p : patterns) {
    if (p->parentNode() != declaration) continue;
    const auto* e = static_cast<const TdomElement*>(p);
    const int groups = groupsIn(attribute(e, u"matchPattern"));
    if (groups < 1) {
      problem("the citation pattern " + utf8(attribute(e, u"n")) +
              " has a matchPattern without groups: \"" + utf8(attribute(e, u"matchPattern")) +
              "\"");
      return false;
    }
    if (static_cast<std::size_t>(groups) > kMaxLevels) {
      problem("the citation pattern " + utf8(attribute(e, u"n")) + " has " +
              std::to_string(groups) + " levels, more than the " + std::to_string(kMaxLevels) +
              " a scheme may have");
      return false;
    }
    if (byLevel.size() < static_cast<std::size_t>(groups)) byLevel.resize(groups, nullptr);
    if (byLevel[groups - 1]) {
      problem("two citation patterns match " + std::to_string(groups) + " levels");
      return false;
    }
    byLevel[groups - 1] = e;
  }
  for (std::size_t k = 0; k < byLevel.size(); ++k)
    if (!byLevel[k]) {
      problem("the citation scheme has no pattern for level " + std::to_string(k + 1));
      return false;
    }

  std::vector<std::size_t> previous;  // the passages of the level above
  std::u16string aboveInner;          // the pattern of the level above
  for (std::size_t k = 0; k < byLevel.size(); ++k) {
    if (cancelled()) return false;
    const TdomElement* pattern = byLevel[k];
    const std::u16string replacement = trimmed(attribute(pattern, u"replacementPattern"));
    const int level = static_cast<int>(k + 1);
    FEdition.Levels.push_back({attribute(pattern, u"n")});
    if (!replacement.starts_with(u"#xpath(") || !replacement.ends_with(u")")) {
      problem("the citation pattern \"" + utf8(replacement) + "\" is not of the form #xpath(...)");
      return false;
    }
    std::u16string expression, attributeName;
    std::string why;
    const std::u16string inner = replacement.substr(7, replacement.size() - 8);
    // Where this level's pattern continues the one above downwards, the whole
    // level is one evaluation, each passage going to the passage above that
    // holds it: the same tree as one evaluation per passage above, at the
    // cost of one walk.
    const bool atOnce = level > 1 && inner.size() > aboveInner.size() &&
                        inner.starts_with(aboveInner) && inner[aboveInner.size()] == u'/';
    aboveInner = inner;
    if (!levelExpression(inner, level, !atOnce, expression, attributeName, why)) {
      problem("the citation pattern \"" + utf8(replacement) + "\" cannot be used: " + why);
      return false;
    }
    TXmlXPathCompiled compiled = TXmlXPathExpression::Compile(expression, pattern, teiBinding());
    if (!compiled.Ok()) {
      problem("the citation pattern \"" + utf8(replacement) +
              "\" cannot be evaluated: " + utf8(compiled.Error.Text()));
      return false;
    }
    // The attribute that holds this level's part of the reference.
    std::u16string attrNs, attrLocal = attributeName;
    if (std::size_t colon = attributeName.find(u':'); colon != std::u16string::npos) {
      bool found = false;
      const std::u16string prefix = attributeName.substr(0, colon);
      attrNs = domLookupNamespace(pattern, prefix, found);
      if (!found && prefix == u"tei") attrNs = std::u16string(kTeiNamespace);
      attrLocal = attributeName.substr(colon + 1);
    }
    auto pieceOf = [&](const TdomNode* n) {
      return n->nodeType() == ELEMENT_NODE
                 ? attribute(static_cast<const TdomElement*>(n), attrNs, attrLocal)
                 : std::u16string();
    };
    std::vector<std::size_t> current;
    const std::size_t before = FFound.size();
    if (level == 1) {
      std::set<std::u16string> seen;
      const std::vector<TdomNode*> nodes = compiled.Expression.Evaluate(doc);
      FFound.reserve(FFound.size() + nodes.size());
      for (TdomNode* n : nodes)
        if (n->nodeType() == ELEMENT_NODE)
          addPassage(SIZE_MAX, static_cast<const TdomElement*>(n), pieceOf(n), seen);
    } else if (atOnce) {
      std::unordered_map<const TdomNode*, std::size_t> above;
      for (std::size_t i : previous) above.emplace(FFound[i].Node, i);
      std::unordered_map<std::size_t, std::set<std::u16string>> seen;
      std::size_t outside = 0;
      const std::vector<TdomNode*> nodes = compiled.Expression.Evaluate(doc);
      // Grown once: a passage found holds three strings and a list.
      FFound.reserve(FFound.size() + nodes.size());
      for (TdomNode* n : nodes) {
        if (n->nodeType() != ELEMENT_NODE) continue;
        auto holder = above.end();
        for (const TdomNode* a = n->parentNode(); a && holder == above.end(); a = a->parentNode())
          holder = above.find(a);
        // Below a passage left out (a duplicate, say): left out too.
        if (holder == above.end()) {
          ++outside;
          continue;
        }
        addPassage(holder->second, static_cast<const TdomElement*>(n), pieceOf(n),
                   seen[holder->second]);
      }
      if (outside)
        problem(std::to_string(outside) + " passages at level " + std::to_string(level) +
                " lie in no passage of the level above and are left out");
    } else {
      TXmlXPathVariables variables;
      for (int j = 1; j < level; ++j)
        variables.push_back({u"level" + UTF8ToWide(std::to_string(j)), {}});
      for (std::size_t i = 0; i < previous.size(); ++i) {
        if (i % 64 == 63 && cancelled()) return false;
        const std::size_t parent = previous[i];
        std::size_t above = parent;
        for (int j = level - 2; j >= 0; --j, above = FFound[above].Parent)
          variables[j].second = FFound[above].Piece;
        std::set<std::u16string> seen;
        bool outside = false;
        for (TdomNode* n : compiled.Expression.Evaluate(doc, variables)) {
          if (n->nodeType() != ELEMENT_NODE) continue;
          // A pattern that reaches beyond its parent (a duplicate parent, say)
          // would put passages on a page that does not hold them.
          if (!n->hasAncestor(FFound[parent].Node)) {
            outside = true;
            continue;
          }
          addPassage(parent, static_cast<const TdomElement*>(n), pieceOf(n), seen);
        }
        if (outside)
          problem("passages that the pattern finds for " + utf8(FFound[parent].Reference) +
                  " outside its element are left out");
      }
    }
    for (std::size_t i = before; i < FFound.size(); ++i) current.push_back(i);
    if (current.empty()) {
      problem("the citation pattern \"" + utf8(replacement) + "\" finds no passages at level " +
              std::to_string(level));
      return false;
    }
    previous.swap(current);
  }
  return true;
}

// Without a CTS scheme: numbered divisions below the body, as many levels
// as the refState declaration names, or as deep as they nest evenly.
bool TReader::readDivisions(TdomDocument* doc) {
  std::vector<std::u16string> units;
  for (TdomNode* d : select(doc, u"/tei:TEI/tei:teiHeader//tei:refsDecl[tei:refState]")) {
    for (const TdomNode* s = d->firstChild(); s; s = s->nextSibling())
      if (isTei(s, u"refState"))
        units.push_back(attribute(static_cast<const TdomElement*>(s), u"unit"));
    break;
  }
  std::vector<TdomNode*> bodies = select(doc, u"/tei:TEI/tei:text/tei:body");
  if (bodies.size() != 1) return false;
  // Unnumbered wrappers (the edition's own div) are passed through.
  const TdomNode* start = bodies[0];
  for (;;) {
    const TdomNode* only = nullptr;
    int divs = 0;
    for (const TdomNode* c = start->firstChild(); c; c = c->nextSibling())
      if (isTei(c, u"div")) {
        only = c;
        ++divs;
      }
    if (divs == 1 && !static_cast<const TdomElement*>(only)->hasAttributeNS(u"", u"n"))
      start = only;
    else
      break;
  }
  auto numberedDivs = [](const TdomNode* parent, bool& unnumbered) {
    std::vector<const TdomElement*> out;
    for (const TdomNode* c = parent->firstChild(); c; c = c->nextSibling())
      if (isTei(c, u"div")) {
        const auto* e = static_cast<const TdomElement*>(c);
        if (e->hasAttributeNS(u"", u"n"))
          out.push_back(e);
        else
          unnumbered = true;
      }
    return out;
  };
  std::vector<std::size_t> previous;
  for (std::size_t level = 1;; ++level) {
    if (!units.empty() && level > units.size()) break;
    if (level > kMaxLevels) {
      problem("the numbered divisions nest more than " + std::to_string(kMaxLevels) +
              " levels deep");
      return false;
    }
    std::vector<std::size_t> current;
    bool unnumbered = false, missing = false;
    const std::size_t before = FFound.size();
    if (level == 1) {
      std::set<std::u16string> seen;
      for (const TdomElement* e : numberedDivs(start, unnumbered))
        addPassage(SIZE_MAX, e, attribute(e, u"n"), seen);
    } else {
      for (std::size_t parent : previous) {
        std::set<std::u16string> seen;
        std::vector<const TdomElement*> divs = numberedDivs(FFound[parent].Node, unnumbered);
        if (divs.empty()) missing = true;
        for (const TdomElement* e : divs) addPassage(parent, e, attribute(e, u"n"), seen);
      }
    }
    for (std::size_t i = before; i < FFound.size(); ++i) current.push_back(i);
    if (unnumbered) {
      problem("divisions without a number stand beside numbered ones at level " +
              std::to_string(level));
      return false;
    }
    if (current.empty()) {
      if (level == 1) return false;
      if (!units.empty()) {
        problem("the refState declaration names " + std::to_string(units.size()) +
                " levels, but the numbered divisions nest only " + std::to_string(level - 1) +
                " deep");
        return false;
      }
      break;
    }
    if (missing) {
      // Uneven nesting: some passages would have children, others not.
      if (!units.empty())
        problem("the refState declaration names " + std::to_string(units.size()) +
                " levels, but not every division at level " + std::to_string(level - 1) +
                " has numbered divisions inside");
      else
        problem("the numbered divisions do not nest evenly at level " + std::to_string(level));
      return false;
    }
    std::u16string name = level <= units.size() ? units[level - 1] : std::u16string();
    if (name.empty()) name = attribute(FFound[current.front()].Node, u"subtype");
    if (name.empty()) name = u"level " + UTF8ToWide(std::to_string(level));
    FEdition.Levels.push_back({name});
    previous.swap(current);
  }
  return !FTop.empty();
}

bool TReader::readScheme(TdomDocument* doc) {
  std::vector<TdomNode*> patterns =
      select(doc, u"/tei:TEI/tei:teiHeader//tei:refsDecl[@n='CTS']/tei:cRefPattern");
  if (!patterns.empty()) return readCtsScheme(doc, patterns);
  const std::size_t problems = FEdition.Problems.size();
  if (readDivisions(doc)) return true;
  FFound.clear();
  FTop.clear();
  FEdition.Levels.clear();
  if (FEdition.Problems.size() == problems)
    problem(
        "no citation scheme: no refsDecl with n=\"CTS\", no refState declaration, and no "
        "numbered divisions in the body");
  return false;
}

// Called once per passage, after its page is written: its reference and
// anchor move out of what was found.
TTeiPassage TReader::makePassage(std::size_t index, const std::string& pageFile,
                                 std::u16string* heading) {
  TFound& f = FFound[index];
  TTeiPassage p;
  p.Reference = std::move(f.Reference);
  p.Heading = heading ? std::move(*heading) : headingOf(f.Node);
  p.PageFile = pageFile;
  p.Anchor = std::move(f.Anchor);
  p.Children.reserve(f.Children.size());
  for (std::size_t c : f.Children) p.Children.push_back(makePassage(c, pageFile, nullptr));
  return p;
}

// How a TEI element shows in a page: its tag, the end tag that closes it,
// and its class (none: the TEI name, kept to letters and digits).
struct TShape {
  std::string_view Tag, End, Class;
};

constexpr TShape kDiv(std::string_view cls) { return {"<div", "</div>", cls}; }
constexpr TShape kSpan(std::string_view cls = {}) { return {"<span", "</span>", cls}; }

TShape shapeOf(const TdomElement* e) {
  if (!same(e->namespaceURI(), kTeiNamespace)) return kSpan();
  const std::u16string_view n = e->localName();
  if (same(n, u"div")) return kDiv("div");
  if (same(n, u"p")) return kDiv("p");
  if (same(n, u"l")) return kDiv("l");
  if (same(n, u"lg")) return kDiv("lg");
  if (same(n, u"head")) return kDiv("head");
  if (same(n, u"sp")) return kDiv("sp");
  if (same(n, u"speaker")) return kDiv("speaker");
  if (same(n, u"list")) return kDiv("list");
  if (same(n, u"item")) return kDiv("item");
  if (same(n, u"quote") || same(n, u"cit")) {
    for (const TdomNode* c = e->firstChild(); c; c = c->nextSibling())
      if (isTei(c, u"l") || isTei(c, u"lg") || isTei(c, u"p") || isTei(c, u"sp"))
        return kDiv("quote");
    return kSpan("quote");
  }
  if (same(n, u"foreign")) return {"<i", "</i>", "foreign"};
  if (same(n, u"add")) return {"<ins", "</ins>", "add"};
  if (same(n, u"del")) return {"<del", "</del>", "del"};
  if (same(n, u"hi")) {
    const std::u16string rend = attribute(e, u"rend");
    if (rend.find(u"ital") != std::u16string::npos) return {"<i", "</i>", "hi"};
    if (rend.find(u"bold") != std::u16string::npos) return {"<b", "</b>", "hi"};
    if (rend.find(u"sup") != std::u16string::npos) return {"<sup", "</sup>", "hi"};
    if (rend.find(u"sub") != std::u16string::npos) return {"<sub", "</sub>", "hi"};
    return kSpan("hi");
  }
  return kSpan();
}

// Renders TEI subtrees into a page, passages with their anchors, notes
// gathered for the end of the page.
class TPageWriter {
 public:
  struct TAnchor {
    const std::string* Id;
    const std::u16string* Reference;
    bool Leaf = false;
  };
  TPageWriter(const std::unordered_map<const TdomNode*, TAnchor>& anchors) : FAnchors(anchors) {}

  void Render(const TdomNode* root, std::string& out) {
    std::vector<std::string_view> stack;  // the end tags of the open elements
    const TdomNode* n = root;
    for (;;) {
      std::string_view close;
      const bool descend = open(n, out, close);
      if (descend && n->firstChild()) {
        stack.push_back(close);
        n = n->firstChild();
        continue;
      }
      out += close;
      while (n != root && !n->nextSibling()) {
        n = n->parentNode();
        out += stack.back();
        stack.pop_back();
      }
      if (n == root) break;
      n = n->nextSibling();
    }
  }

  void RenderNotes(std::string& out) {
    if (FNotes.empty()) return;
    out += "<section class=\"notes\"><ol>\n"sv;
    for (std::size_t i = 0; i < FNotes.size(); ++i) {  // notes in notes join the queue
      const std::string k = std::to_string(i + 1);
      out += "<li id=\"_n" + k + "\">";
      const TdomNode* note = FNotes[i];
      for (const TdomNode* c = note->firstChild(); c; c = c->nextSibling()) Render(c, out);
      out += " <a class=\"back\" href=\"#_r" + k + "\">\xe2\x86\xa9</a></li>\n";
    }
    out += "</ol></section>\n"sv;
  }

  std::size_t AnchorsWritten() const { return FWritten; }

 private:
  const std::unordered_map<const TdomNode*, TAnchor>& FAnchors;
  std::vector<const TdomNode*> FNotes;
  std::size_t FWritten = 0;

  // Writes node's start, sets what closes it, and tells whether its
  // children are to be written.
  bool open(const TdomNode* node, std::string& out, std::string_view& close) {
    switch (node->nodeType()) {
      case TEXT_NODE:
      case CDATA_SECTION_NODE:
        escapeInto(out, static_cast<const TdomCharacterData*>(node)->dataView());
        return false;
      case ENTITY_REFERENCE_NODE:
        if (char16_t c = predefinedChar(node)) {
          escapeInto(out, std::u16string_view(&c, 1));
          return false;
        }
        return true;  // a declared entity: its replacement
      case ELEMENT_NODE:
        break;
      default:
        return false;
    }
    const auto* e = static_cast<const TdomElement*>(node);
    const bool tei = same(e->namespaceURI(), kTeiNamespace);
    const std::u16string_view name = e->localName();
    if (tei && same(name, u"note")) {
      FNotes.push_back(e);
      const std::string k = std::to_string(FNotes.size());
      out +=
          "<sup class=\"noteref\"><a id=\"_r" + k + "\" href=\"#_n" + k + "\">" + k + "</a></sup>";
      return false;
    }
    if (tei && same(name, u"lb")) {
      out += "<br class=\"lb\">"sv;
      return false;
    }
    if (tei && (same(name, u"pb") || same(name, u"milestone"))) {
      const std::u16string n = attribute(e, u"n");
      out += "<span class=\"" + std::string(same(name, u"pb") ? "pb" : "milestone") + "\"";
      if (same(name, u"milestone") && !attribute(e, u"unit").empty())
        out += " data-unit=\"" + escaped(attribute(e, u"unit")) + "\"";
      out += ">" + escaped(n) + "</span>";
      return false;
    }
    if (tei && same(name, u"gap")) {
      out += "<span class=\"gap\" title=\"text omitted\">[\xe2\x80\xa6]</span>"sv;
      return false;
    }
    const TShape shape = tei && (same(name, u"sic") || same(name, u"corr") || same(name, u"choice"))
                             ? kSpan()
                             : shapeOf(e);
    out += shape.Tag;
    const auto anchor = FAnchors.find(node);
    if (anchor != FAnchors.end()) {
      out += " id=\""sv;
      out += *anchor->second.Id;
      out += '"';
      ++FWritten;
    }
    if (!shape.Class.empty()) {
      out += " class=\""sv;
      out += shape.Class;
      out += '"';
    } else if (tei) {
      // The TEI name, kept to letters and digits; no class when none is left.
      const std::size_t at = out.size();
      out += " class=\""sv;
      const std::size_t start = out.size();
      for (char16_t c : name)
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
          out += static_cast<char>(c);
      if (out.size() == start)
        out.resize(at);
      else
        out += '"';
    }
    if (const std::u16string lang = langOf(e); !lang.empty()) {
      out += " lang=\""sv;
      escapeInto(out, lang);
      out += '"';
    }
    out += '>';
    if (tei && same(name, u"l")) {
      if (const std::u16string n = attribute(e, u"n"); !n.empty()) {
        out += "<span class=\"ln\">"sv;
        escapeInto(out, n);
        out += "</span> "sv;
      }
    } else if (anchor != FAnchors.end() && anchor->second.Leaf) {
      // The smallest passages show their reference, as lines their number.
      out += "<span class=\"ref\">"sv;
      escapeInto(out, *anchor->second.Reference);
      out += "</span> "sv;
    }
    close = shape.End;
    return true;
  }
};

void TReader::renderPages() {
  std::unordered_map<const TdomNode*, TPageWriter::TAnchor> anchors;
  anchors.reserve(FFound.size());
  for (const TFound& f : FFound)
    anchors.emplace(f.Node, TPageWriter::TAnchor{&f.Anchor, &f.Reference, f.Children.empty()});
  const std::string prefix = fileNamePart(UTF8ToWide(FOptions.PagePrefix));
  std::vector<std::u16string> headings;  // of the top-level passages
  for (std::size_t top : FTop) {
    if (cancelled()) return;
    const TFound& unit = FFound[top];
    TTeiPage page;
    page.Unit = unit.Reference;
    page.FileName = (prefix.empty() ? "" : prefix + ".") + fileNamePart(unit.Reference) + ".html";
    std::size_t inUnit = 0;
    for (std::vector<std::size_t> todo{top}; !todo.empty();) {
      const std::size_t i = todo.back();
      todo.pop_back();
      ++inUnit;
      todo.insert(todo.end(), FFound[i].Children.begin(), FFound[i].Children.end());
    }
    std::string& html = page.Html;
    // About what the unit's share of the file comes to, so that the page
    // seldom grows by copying.
    html.reserve(static_cast<std::size_t>(FFileBytes / FTop.size()) + 4096);
    html += "<!DOCTYPE html>\n<html";
    if (!FEdition.Language.empty()) html += " lang=\"" + escaped(FEdition.Language) + "\"";
    html += ">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    std::u16string heading = headingOf(unit.Node);
    escapeInto(html, unit.Reference);
    if (!heading.empty()) {
      html += ' ';
      escapeInto(html, heading);
    }
    html += "</title>\n<link rel=\"stylesheet\" href=\"" + escaped(FOptions.StylesheetHref) +
            "\">\n</head>\n<body>\n<article class=\"tei\">\n";
    TPageWriter writer(anchors);
    writer.Render(unit.Node, html);
    html += "\n</article>\n";
    writer.RenderNotes(html);
    html += "</body>\n</html>\n";
    if (writer.AnchorsWritten() < inUnit)
      problem("some passages of " + utf8(unit.Reference) +
              " lie outside its element and have no place on its page");
    headings.push_back(std::move(heading));
    FEdition.Pages.push_back(std::move(page));
  }
  // Only now, as an anchor may stand on another unit's page.
  for (std::size_t i = 0; i < FTop.size(); ++i)
    FEdition.Passages.push_back(makePassage(FTop[i], FEdition.Pages[i].FileName, &headings[i]));
}

TTeiEdition TReader::Run() {
  if (!checkFile() || cancelled()) return std::move(FEdition);
  TDomImplementation impl;
  TdomReadResult read = domNamespaceReadFile(impl, FFileName);
  if (!read.ReadFailure.empty()) {
    problem(read.ReadFailure);
    return std::move(FEdition);
  }
  if (!read.Ok()) {
    for (const TdomError& e : read.Errors) {
      if (e.Severity() == SEVERITY_WARNING) continue;
      std::string line = FFileName + ":" + std::to_string(std::max(e.Location().StartLine(), 0)) +
                         ":" + std::to_string(std::max(e.Location().StartColumn(), 0)) + ": " +
                         utf8(ErrorCodeText(e.Code(), iso639_en));
      if (!e.RelatedText().empty()) line += ": " + utf8(e.RelatedText().substr(0, 200));
      addLine(std::move(line));
    }
    if (FEdition.Problems.empty()) problem("not well-formed");
    return std::move(FEdition);
  }
  if (cancelled()) return std::move(FEdition);
  TdomDocument* doc = read.Document.get();
  const TdomElement* root = doc->documentElement();
  if (!isTei(root, u"TEI")) {
    problem("no citation scheme: the root element is " +
            utf8(root ? root->nodeName() : u"missing") + ", not TEI in the namespace " +
            utf8(kTeiNamespace));
    return std::move(FEdition);
  }
  FEdition.Licence = TeiLicenceOf(root);
  for (TdomNode* text : select(doc, u"/tei:TEI/tei:text")) {
    FEdition.Language = langOf(static_cast<TdomElement*>(text));
    if (FEdition.Language.empty())
      for (TdomNode* d :
           select(text, u"tei:body/tei:div[@type='edition' or @type='translation']")) {
        FEdition.Language = langOf(static_cast<TdomElement*>(d));
        break;
      }
    break;
  }
  if (FEdition.Language.empty()) FEdition.Language = langOf(root);
  if (!readScheme(doc) || cancelled()) {
    FEdition.Levels.clear();
    return std::move(FEdition);
  }
  renderPages();
  if (FEdition.Pages.size() != FTop.size()) {  // cancelled on the way
    FEdition.Passages.clear();
    FEdition.Pages.clear();
    FEdition.Levels.clear();
    return std::move(FEdition);
  }
  FEdition.Usable = true;
  return std::move(FEdition);
}

}  // namespace

TTeiEdition ReadTeiEdition(const std::filesystem::path& file, const TTeiReadOptions& options) {
  try {
    return TReader(file, options).Run();
  } catch (const std::exception& e) {
    TTeiEdition edition;
    edition.Problems.push_back(file.string() + ": the edition could not be read: " + e.what());
    return edition;
  } catch (...) {
    TTeiEdition edition;
    edition.Problems.push_back(file.string() + ": the edition could not be read");
    return edition;
  }
}

std::string TeiPageStylesheet() {
  return R"css(/* Pages of imported TEI editions. */
body { font-family: serif; line-height: 1.5; margin: 1em 2em; max-width: 48em; }
.div { margin: 0.5em 0; }
.head { font-weight: bold; font-size: 1.15em; margin: 0.8em 0 0.4em; }
.p { margin: 0.4em 0; }
.lg { margin: 0.6em 0; }
.l { padding-left: 3.5em; text-indent: -3.5em; }
.ref { float: left; margin: 0.55em 0.6em 0 0; color: #888; font-size: 0.75em; }
.l > .ln { display: inline-block; width: 3em; text-indent: 0; color: #888; font-size: 0.8em; }
.sp { margin: 0.5em 0; }
.speaker { font-variant: small-caps; }
.quote, .foreign { font-style: italic; }
div.quote { margin: 0.4em 2em; }
.pb, .milestone { color: #888; font-size: 0.75em; vertical-align: super; }
.pb::before { content: "["; }
.pb::after { content: "]"; }
.milestone::before { content: "\00a7"; }
.gap { color: #888; }
.sic::after { content: " (sic)"; color: #888; font-size: 0.8em; }
.corr::before, ins.add::before { content: "\27e8"; }
.corr::after, ins.add::after { content: "\27e9"; }
ins.add { text-decoration: none; }
del.del { color: #888; }
.noteref { font-size: 0.75em; }
.notes { border-top: 1px solid #ccc; margin-top: 2em; font-size: 0.9em; }
:target { background: #fff3b0; }
)css";
}
