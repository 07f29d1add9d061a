#include "importer/import_documents.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "importer/plain_ascii.h"
#include "structure/model/structure_vocabulary.h"
#include "unicode/codecs.h"
#include "xml/core/namespaces.h"

namespace {

// The document type of the mapping files, as the fetchers validate them.
std::u16string MappingDoctype(std::u16string_view kind) {
  const std::u16string k(kind);
  return u"<!DOCTYPE vek:" + k + u" [\n<!ELEMENT vek:" + k +
         u" (vek:head, vek:body)>\n"
         u"<!ELEMENT vek:head (vek:fileDesc)>\n"
         u"<!ELEMENT vek:fileDesc (vek:titleStmt)>\n"
         u"<!ELEMENT vek:titleStmt (vek:title)>\n"
         u"<!ELEMENT vek:title (#PCDATA)>\n"
         u"<!ELEMENT vek:body (vek:seq)*>\n"
         u"<!ELEMENT vek:seq (vek:item)*>\n"
         u"<!ELEMENT vek:item EMPTY>\n"
         u"<!ATTLIST vek:" +
         k +
         u"\n  vek:source CDATA #REQUIRED\n  vek:target CDATA #REQUIRED\n"
         u"  xmlns:vek CDATA #FIXED \"" +
         std::u16string(VEK_NAMESPACE) + u"\"\n  xmlns:xlink CDATA #FIXED \"" +
         std::u16string(XLINK_NAMESPACE) +
         u"\"\n  xml:base CDATA #IMPLIED>\n"
         u"<!ATTLIST vek:seq\n  vek:about CDATA #REQUIRED>\n"
         u"<!ATTLIST vek:item\n  xlink:href CDATA #REQUIRED>\n]>\n";
}

std::u16string InfoDoctype() {
  return u"<!DOCTYPE vek:infoMap [\n"
         u"<!ELEMENT vek:infoMap (vek:head, vek:body)>\n"
         u"<!ELEMENT vek:head (vek:fileDesc)>\n"
         u"<!ELEMENT vek:fileDesc (vek:titleStmt)>\n"
         u"<!ELEMENT vek:titleStmt (vek:title)>\n"
         u"<!ELEMENT vek:title (#PCDATA)>\n"
         u"<!ELEMENT vek:body (vek:infoItem)*>\n"
         u"<!ELEMENT vek:infoItem EMPTY>\n"
         u"<!ATTLIST vek:infoMap\n  vek:source CDATA #REQUIRED\n  vek:target CDATA #REQUIRED\n"
         u"  xmlns:vek CDATA #FIXED \"" +
         std::u16string(VEK_NAMESPACE) +
         u"\"\n  xml:base CDATA #IMPLIED>\n"
         u"<!ATTLIST vek:infoItem\n  vek:about CDATA #REQUIRED\n  vek:label CDATA #REQUIRED>\n]>\n";
}

// What a character below 0x80 becomes: 0 itself, else the index of its
// reference. In attribute values also the quote and the white space that
// normalization would turn into blanks.
constexpr std::string_view kReferences[] = {"",       "&amp;", "&lt;",  "&gt;",
                                            "&quot;", "&#9;",  "&#10;", "&#13;"};
struct TEscapes {
  unsigned char Text[128] = {};
  unsigned char Attribute[128] = {};
  constexpr TEscapes() {
    for (unsigned char* t : {Text, Attribute}) {
      t[unsigned('&')] = 1;
      t[unsigned('<')] = 2;
      t[unsigned('>')] = 3;
      t[unsigned('\r')] = 7;
    }
    Attribute[unsigned('"')] = 4;
    Attribute[unsigned('\t')] = 5;
    Attribute[unsigned('\n')] = 6;
  }
};
constexpr TEscapes kEscapes{};

// Writes one document as text, element by element, indenting element
// content so that the files read well (text-only elements get no white
// space). Writing the text directly keeps an import of a large repository
// well under the time of building and serializing a tree for every file;
// the tests read every file back through the standard read.
class TBuilder {
 public:
  using TAttributes = std::initializer_list<std::pair<std::u16string_view, std::u16string_view>>;
  using TPieces = std::initializer_list<std::u16string_view>;

  // expected: about the size of the file, so that the text grows once.
  explicit TBuilder(std::u16string_view doctype, std::size_t expected = 0) {
    FText.reserve(expected + 2048);
    Put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    Append(doctype);
  }
  void Open(int depth, std::u16string_view name, TAttributes attributes = {}) {
    StartTag(depth, name, attributes, ">");
  }
  void Close(int depth, std::u16string_view name) {
    // Every tag is written into room made once for its longest form.
    char* const start = Room(Longest(depth, name.size()) + 3);
    char* p = Indent(start, depth);
    *p++ = '<';
    *p++ = '/';
    p = Name(p, name);
    *p++ = '>';
    FLength += static_cast<std::size_t>(p - start);
  }
  void Empty(int depth, std::u16string_view name, TAttributes attributes = {}) {
    StartTag(depth, name, attributes, "/>");
  }
  void Text(int depth, std::u16string_view name, std::u16string_view text,
            TAttributes attributes = {}) {
    TextJoined(depth, name, {text}, attributes);
  }
  // An element of text alone, the text being the pieces joined.
  void TextJoined(int depth, std::u16string_view name, TPieces pieces,
                  TAttributes attributes = {}) {
    StartTag(depth, name, attributes, ">");
    std::size_t size = 3 * name.size() + 3;
    for (std::u16string_view piece : pieces) size += 6 * piece.size();
    char* const start = Room(size);
    char* p = start;
    for (std::u16string_view piece : pieces) p = Write(p, piece, kEscapes.Text);
    *p++ = '<';
    *p++ = '/';
    p = Name(p, name);
    *p++ = '>';
    FLength += static_cast<std::size_t>(p - start);
  }
  // A tag with one attribute whose value is the pieces joined (empty: an
  // empty-element tag).
  void Joined(int depth, std::u16string_view name, std::u16string_view attribute, TPieces pieces,
              bool empty) {
    std::size_t size = Longest(depth, name.size()) + 3 * attribute.size() + 6;
    for (std::u16string_view piece : pieces) size += 6 * piece.size();
    char* const start = Room(size);
    char* p = Indent(start, depth);
    *p++ = '<';
    p = Name(p, name);
    *p++ = ' ';
    p = Name(p, attribute);
    *p++ = '=';
    *p++ = '"';
    for (std::u16string_view piece : pieces) p = Write(p, piece, kEscapes.Attribute);
    *p++ = '"';
    if (empty) *p++ = '/';
    *p++ = '>';
    FLength += static_cast<std::size_t>(p - start);
  }
  // Two such attributes.
  void Joined(int depth, std::u16string_view name, std::u16string_view first, TPieces firstPieces,
              std::u16string_view second, TPieces secondPieces) {
    Joined(depth, name, first, firstPieces, false);
    std::size_t size = 3 * second.size() + 5;
    for (std::u16string_view piece : secondPieces) size += 6 * piece.size();
    char* const start = Room(size);
    char* p = start - 1;  // over the '>'
    *p++ = ' ';
    p = Name(p, second);
    *p++ = '=';
    *p++ = '"';
    for (std::u16string_view piece : secondPieces) p = Write(p, piece, kEscapes.Attribute);
    *p++ = '"';
    *p++ = '/';
    *p++ = '>';
    FLength += static_cast<std::size_t>(p - start);
  }
  std::string Xml() {
    Put('\n');
    FText.resize(FLength);
    return std::move(FText);
  }

 private:
  static constexpr unsigned char kNone[128] = {};

  // The room a tag's line start and name take at most: a line break, the
  // indent, "<" or "</" and the name as UTF-8.
  static std::size_t Longest(int depth, std::size_t name) {
    return 1 + 2 * static_cast<std::size_t>(std::max(depth, 0)) + 2 + 3 * name;
  }
  // The document element starts its line (depth < 0).
  static char* Indent(char* p, int depth) {
    if (depth < 0) return p;
    *p++ = '\n';
    const std::size_t n = 2 * static_cast<std::size_t>(depth);
    std::memset(p, ' ', n);
    return p + n;
  }

  void StartTag(int depth, std::u16string_view name, TAttributes attributes, std::string_view end) {
    std::size_t size = Longest(depth, name.size()) + end.size();
    for (const auto& [attribute, value] : attributes)
      size += 3 * attribute.size() + 6 * value.size() + 4;
    char* const start = Room(size);
    char* p = Indent(start, depth);
    *p++ = '<';
    p = Name(p, name);
    for (const auto& [attribute, value] : attributes) {
      *p++ = ' ';
      p = Name(p, attribute);
      *p++ = '=';
      *p++ = '"';
      p = Write(p, value, kEscapes.Attribute);
      *p++ = '"';
    }
    std::memcpy(p, end.data(), end.size());
    p += end.size();
    FLength += static_cast<std::size_t>(p - start);
  }
  void Append(std::u16string_view text) {
    char* const start = Room(6 * text.size());
    FLength += static_cast<std::size_t>(Write(start, text, kNone) - start);
  }
  // The names of elements and attributes are the vocabulary's, all ASCII
  // (the longest form is still made room for).
  static char* Name(char* p, std::u16string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i) p[i] = static_cast<char>(name[i]);
    return p + name.size();
  }
  // UTF-8 of text at p, the characters escapes names as references; p has
  // room for the longest form (six bytes a unit). Answers the end. A lone
  // surrogate raises, as WideToUTF8 does.
  static char* Write(char* p, std::u16string_view text, const unsigned char* escapes) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text.size() - i >= 8) {
        const std::size_t run = CopyPlainAscii(text.data() + i, text.size() - i, p);
        p += run;
        i += run;
        if (i == text.size()) break;
      }
      const char16_t c = text[i];
      if (c < 0x80) {
        // Short values (references, separators) go this way a unit at a time.
        if (const unsigned char e = escapes[c]) [[unlikely]] {
          const std::string_view r = kReferences[e];
          std::memcpy(p, r.data(), r.size());
          p += r.size();
        } else {
          *p++ = static_cast<char>(c);
        }
      } else if (c < 0x800) {
        *p++ = static_cast<char>(0xC0 | (c >> 6));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
      } else if (c >= 0xD800 && c <= 0xDFFF) {
        const std::size_t n = c <= 0xDBFF && i + 1 < text.size() ? 2 : 1;
        const std::string bytes = WideToUTF8(text.substr(i, n));
        std::memcpy(p, bytes.data(), bytes.size());  // at most four bytes for two units
        p += bytes.size();
        i += n - 1;
      } else {
        *p++ = static_cast<char>(0xE0 | (c >> 12));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    return p;
  }

  // Room for n more bytes after the first FLength: the text is kept at
  // least as long as what is written, so that bytes are written in place,
  // but filled only a little ahead, so that capacity not yet needed is not
  // touched.
  char* Room(std::size_t n) {
    const std::size_t need = FLength + n;
    if (need > FText.size()) [[unlikely]] {
      if (need > FText.capacity()) FText.reserve(std::max(need, 2 * FText.capacity()));
      FText.resize(std::min(FText.capacity(), std::max(need, FLength + 65536)));
    }
    return FText.data() + FLength;
  }
  void Put(char c) {
    *Room(1) = c;
    ++FLength;
  }
  void Put(std::string_view bytes) {
    std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
    FLength += bytes.size();
  }

  std::string FText;
  std::size_t FLength = 0;  // of the text written
};

void AddHead(TBuilder& b, const std::u16string& title) {
  b.Open(1, u"vek:head");
  b.Open(2, u"vek:fileDesc");
  b.Open(3, u"vek:titleStmt");
  b.Text(4, u"vek:title", title);
  b.Close(3, u"vek:titleStmt");
  b.Close(2, u"vek:fileDesc");
  b.Close(1, u"vek:head");
}

std::u16string Capitalised(std::u16string name) {
  if (!name.empty() && name[0] >= u'a' && name[0] <= u'z') name[0] = name[0] - u'a' + u'A';
  return name;
}

}  // namespace

std::u16string ImportCaption(const TTeiPassage& passage, std::size_t depth, bool leaf,
                             const std::vector<TTeiCitationLevel>& levels) {
  std::u16string caption = passage.Reference;
  if (depth == 0 && !levels.empty() && !levels[0].Name.empty())
    caption = Capitalised(levels[0].Name) + u" " + caption;
  if (leaf && !passage.Heading.empty()) caption += u" " + passage.Heading;
  return caption;
}

std::string ImportStructureXml(const TImportStructure& s) {
  std::u16string doctype = u"<!DOCTYPE vek:structureTable [";
  doctype += VEK_STRUCTURE_DOCTYPE;
  doctype += u"]>\n";
  // About 340 bytes an item: the text grows once or not at all.
  std::size_t items = 0;
  std::vector<const std::vector<TTeiPassage>*> lists;
  if (s.Passages) lists.push_back(s.Passages);
  while (!lists.empty()) {
    const std::vector<TTeiPassage>* list = lists.back();
    lists.pop_back();
    items += list->size();
    for (const TTeiPassage& p : *list)
      if (!p.Children.empty()) lists.push_back(&p.Children);
  }
  TBuilder b(doctype, 360 * items);
  b.Open(-1, u"vek:structureTable",
         {{u"xmlns:vek", VEK_NAMESPACE}, {u"xmlns:xlink", XLINK_NAMESPACE}});
  b.Open(1, u"vek:head");
  b.Open(2, u"vek:fileDesc");

  b.Open(3, u"vek:titleStmt");
  for (const TCtsText& t : s.Titles) {
    const std::u16string lang = CtsLanguageTag(t.Language);
    if (lang.empty())
      b.Text(4, u"vek:title", t.Text, {{u"vek:type", u"full"}});
    else
      b.Text(4, u"vek:title", t.Text, {{u"xml:lang", lang}, {u"vek:type", u"full"}});
  }
  b.Text(4, u"vek:title", s.Label, {{u"vek:type", u"label"}});
  b.Text(4, u"vek:author", s.Author);
  b.Close(3, u"vek:titleStmt");

  b.Open(3, u"vek:publicationStmt");
  const std::u16string_view status = s.Free ? u"free" : u"unknown";
  if (s.Licence.empty()) {
    b.Empty(4, u"vek:availability", {{u"vek:status", status}});
  } else {
    b.Open(4, u"vek:availability", {{u"vek:status", status}});
    b.Text(5, u"vek:p", s.Licence);
    b.Close(4, u"vek:availability");
  }
  b.Close(3, u"vek:publicationStmt");

  if (s.Sources.empty()) {
    b.Empty(3, u"vek:sourceDesc");
  } else {
    b.Open(3, u"vek:sourceDesc");
    for (const TCtsText& t : s.Sources) {
      const std::u16string lang = CtsLanguageTag(t.Language);
      if (lang.empty())
        b.Text(4, u"vek:p", t.Text);
      else
        b.Text(4, u"vek:p", t.Text, {{u"xml:lang", lang}});
    }
    b.Close(3, u"vek:sourceDesc");
  }

  b.Open(3, u"vek:notesStmt");
  b.Text(4, u"vek:note", s.WorkUrn, {{u"vek:type", u"about"}});
  b.Close(3, u"vek:notesStmt");

  b.Open(3, u"vek:renderingStmt");
  b.Open(4, u"vek:displayPriority");
  b.Empty(5, u"vek:displayRole", {{u"vek:uid", s.MappingId}});
  b.Close(4, u"vek:displayPriority");
  b.Close(3, u"vek:renderingStmt");
  b.Close(2, u"vek:fileDesc");
  b.Close(1, u"vek:head");

  b.Open(1, u"vek:body");
  b.Open(2, u"vek:list", {{u"vek:type", u"seq"}});
  // Depth-first over the citation tree with a stack of open lists: each
  // frame is the depth of its list in the file and the passages left.
  struct TFrame {
    int Depth;
    const std::vector<TTeiPassage>* Passages;
    std::size_t Next;
  };
  std::vector<TFrame> stack;
  if (s.Passages && !s.Passages->empty()) stack.push_back({2, s.Passages, 0});
  const std::u16string unitName = s.Levels.empty() || s.Levels[0].Name.empty()
                                      ? std::u16string()
                                      : Capitalised(s.Levels[0].Name);
  while (!stack.empty()) {
    TFrame& frame = stack.back();
    if (frame.Next == frame.Passages->size()) {
      const int depth = frame.Depth;
      stack.pop_back();
      // A nested list closes with its item.
      if (!stack.empty()) {
        b.Close(depth, u"vek:list");
        b.Close(depth - 1, u"vek:item");
      }
      continue;
    }
    const TTeiPassage& passage = (*frame.Passages)[frame.Next++];
    const std::size_t level = stack.size() - 1;
    const bool leaf = passage.Children.empty();
    const int d = frame.Depth + 1;
    b.Open(d, u"vek:item");
    // ImportCaption's text, written in its pieces.
    const bool named = level == 0 && !unitName.empty();
    const bool headed = leaf && !passage.Heading.empty();
    b.TextJoined(d + 1, u"vek:caption",
                 {named ? std::u16string_view(unitName) : std::u16string_view(), named ? u" " : u"",
                  passage.Reference, headed ? u" " : u"",
                  headed ? std::u16string_view(passage.Heading) : std::u16string_view()});
    b.Empty(d + 1, u"vek:comment");
    b.Open(d + 1, u"vek:resourceMap");
    b.Joined(d + 2, u"vek:resource", u"xlink:href", {s.WorkUrn, u":", passage.Reference}, true);
    b.Close(d + 1, u"vek:resourceMap");
    if (leaf) {
      b.Close(d, u"vek:item");
      continue;
    }
    b.Open(d + 1, u"vek:list", {{u"vek:type", u"seq"}});
    stack.push_back({d + 1, &passage.Children, 0});
  }
  b.Close(2, u"vek:list");
  b.Close(1, u"vek:body");
  b.Close(0, u"vek:structureTable");
  return b.Xml();
}

struct TImportMappingWriter::TState {
  std::u16string Root;
  TBuilder Builder;
};

TImportMappingWriter::TImportMappingWriter(std::u16string_view kind, const std::u16string& title,
                                           const std::u16string& source,
                                           const std::u16string& target, std::size_t expected)
    : F(new TState{u"vek:" + std::u16string(kind), TBuilder(MappingDoctype(kind), expected)}) {
  F->Builder.Open(-1, F->Root,
                  {{u"xmlns:vek", VEK_NAMESPACE},
                   {u"xmlns:xlink", XLINK_NAMESPACE},
                   {u"vek:source", source},
                   {u"vek:target", target}});
  AddHead(F->Builder, title);
  F->Builder.Open(1, u"vek:body");
}

TImportMappingWriter::~TImportMappingWriter() = default;

void TImportMappingWriter::Seq(TPieces about) {
  F->Builder.Joined(2, u"vek:seq", u"vek:about", about, false);
}

void TImportMappingWriter::Item(TPieces href) {
  F->Builder.Joined(3, u"vek:item", u"xlink:href", href, true);
}

void TImportMappingWriter::EndSeq() { F->Builder.Close(2, u"vek:seq"); }

std::string TImportMappingWriter::Xml() {
  F->Builder.Close(1, u"vek:body");
  F->Builder.Close(0, F->Root);
  return F->Builder.Xml();
}

std::string ImportMappingXml(std::u16string_view kind, const std::u16string& title,
                             const std::u16string& source, const std::u16string& target,
                             const std::vector<TImportSeq>& seqs) {
  std::size_t expected = 0;
  for (const TImportSeq& seq : seqs) expected += 40 + 2 * seq.first.size() + 60 * seq.second.size();
  TImportMappingWriter writer(kind, title, source, target, expected);
  for (const TImportSeq& seq : seqs) {
    writer.Seq({seq.first});
    for (const std::u16string& href : seq.second) writer.Item({href});
    writer.EndSeq();
  }
  return writer.Xml();
}

struct TImportInfoWriter::TState {
  TBuilder Builder;
};

TImportInfoWriter::TImportInfoWriter(const std::u16string& title, const std::u16string& source,
                                     const std::u16string& target, std::size_t expected)
    : F(new TState{TBuilder(InfoDoctype(), expected)}) {
  F->Builder.Open(
      -1, u"vek:infoMap",
      {{u"xmlns:vek", VEK_NAMESPACE}, {u"vek:source", source}, {u"vek:target", target}});
  AddHead(F->Builder, title);
  F->Builder.Open(1, u"vek:body");
}

TImportInfoWriter::~TImportInfoWriter() = default;

void TImportInfoWriter::Item(TPieces about, TPieces label) {
  F->Builder.Joined(2, u"vek:infoItem", u"vek:about", about, u"vek:label", label);
}

std::string TImportInfoWriter::Xml() {
  F->Builder.Close(1, u"vek:body");
  F->Builder.Close(0, u"vek:infoMap");
  return F->Builder.Xml();
}

std::string ImportInfoXml(const std::u16string& title, const std::u16string& source,
                          const std::u16string& target,
                          const std::vector<std::pair<std::u16string, std::u16string>>& items) {
  std::size_t expected = 0;
  for (const auto& item : items) expected += 50 + item.first.size() + item.second.size();
  TImportInfoWriter writer(title, source, target, expected);
  for (const auto& [about, label] : items) writer.Item({about}, {label});
  return writer.Xml();
}

void ImportUriPart(std::string_view text, std::u16string& out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      out += char16_t(c);
    } else {
      out += u'%';
      out += char16_t(kHex[c >> 4]);
      out += char16_t(kHex[c & 15]);
    }
  }
}

std::u16string ImportUriPart(std::string_view text) {
  std::u16string out;
  ImportUriPart(text, out);
  return out;
}
