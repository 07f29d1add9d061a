#include "importer/import_documents.h"

#include "structure/model/structure_vocabulary.h"
#include "unicode/codecs.h"
#include "xml/core/namespaces.h"
#include "xml/core/xml_char_refs.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/io/dom_to_xml_parser.h"
#include "xml/io/xml_to_dom_parser.h"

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

// Builds one document element by element, indenting element content so
// that the files read well; text-only elements get no white space.
class TBuilder {
 public:
  explicit TBuilder(const std::u16string& text) {
    FParser.SetDOMImpl(&FImpl);
    FDocument = FParser.WideStringToDocument(text);
  }
  TdomElement* Root() const { return FDocument->documentElement(); }
  TdomElement* Add(TdomElement* parent, int depth, std::u16string_view name) {
    parent->appendChild(FDocument->createTextNode(Indent(depth + 1)));
    TdomElement* element = FDocument->createElement(std::u16string(name));
    parent->appendChild(element);
    return element;
  }
  TdomElement* AddText(TdomElement* parent, int depth, std::u16string_view name,
                       const std::u16string& text) {
    TdomElement* element = Add(parent, depth, name);
    if (!text.empty()) element->appendChild(FDocument->createTextNode(text));
    return element;
  }
  // After the last child of an element at depth.
  void Close(TdomElement* element, int depth) {
    element->appendChild(FDocument->createTextNode(Indent(depth)));
  }
  static void Set(TdomElement* element, std::u16string_view name, std::u16string_view value) {
    element->setAttribute(std::u16string(name), AttributeValueToLiteral(value));
  }
  std::string Xml() {
    TDomToXmlParser serializer;
    serializer.SetDOMImpl(&FImpl);
    std::string text;
    serializer.DomToString(FDocument, u"UTF-8", text);
    if (!text.ends_with('\n')) text += '\n';
    return text;
  }

 private:
  static std::u16string Indent(int depth) { return u"\n" + std::u16string(2 * depth, u' '); }

  TDomImplementation FImpl;
  TXmlToDomParser FParser;
  TdomDocument* FDocument = nullptr;
};

// The namespace declarations of a document element, written in its start tag.
std::u16string Declarations(bool xlink) {
  std::u16string text = u" xmlns:vek=\"" + std::u16string(VEK_NAMESPACE) + u"\"";
  if (xlink) text += u" xmlns:xlink=\"" + std::u16string(XLINK_NAMESPACE) + u"\"";
  return text;
}

void AddHead(TBuilder& b, const std::u16string& title) {
  TdomElement* head = b.Add(b.Root(), 0, u"vek:head");
  TdomElement* fileDesc = b.Add(head, 1, u"vek:fileDesc");
  TdomElement* titleStmt = b.Add(fileDesc, 2, u"vek:titleStmt");
  b.AddText(titleStmt, 3, u"vek:title", title);
  b.Close(titleStmt, 3);
  b.Close(fileDesc, 2);
  b.Close(head, 1);
}

void SetLang(TdomElement* element, std::u16string_view code) {
  if (!code.empty()) TBuilder::Set(element, u"xml:lang", CtsLanguageTag(code));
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
  TBuilder b(u"<!DOCTYPE vek:structureTable [" + std::u16string(VEK_STRUCTURE_DOCTYPE) +
             u"]>\n<vek:structureTable" + Declarations(true) + u"/>");
  TdomElement* root = b.Root();
  TdomElement* head = b.Add(root, 0, u"vek:head");
  TdomElement* fileDesc = b.Add(head, 1, u"vek:fileDesc");

  TdomElement* titleStmt = b.Add(fileDesc, 2, u"vek:titleStmt");
  for (const TCtsText& t : s.Titles) {
    TdomElement* title = b.AddText(titleStmt, 3, u"vek:title", t.Text);
    SetLang(title, t.Language);
    TBuilder::Set(title, u"vek:type", u"full");
  }
  TdomElement* label = b.AddText(titleStmt, 3, u"vek:title", s.Label);
  TBuilder::Set(label, u"vek:type", u"label");
  b.AddText(titleStmt, 3, u"vek:author", s.Author);
  b.Close(titleStmt, 3);

  TdomElement* publication = b.Add(fileDesc, 2, u"vek:publicationStmt");
  TdomElement* availability = b.Add(publication, 3, u"vek:availability");
  TBuilder::Set(availability, u"vek:status", s.Free ? u"free" : u"unknown");
  if (!s.Licence.empty()) {
    b.AddText(availability, 4, u"vek:p", s.Licence);
    b.Close(availability, 4);
  }
  b.Close(publication, 3);

  TdomElement* sourceDesc = b.Add(fileDesc, 2, u"vek:sourceDesc");
  for (const TCtsText& t : s.Sources)
    SetLang(b.AddText(sourceDesc, 3, u"vek:p", t.Text), t.Language);
  if (!s.Sources.empty()) b.Close(sourceDesc, 3);

  TdomElement* notes = b.Add(fileDesc, 2, u"vek:notesStmt");
  TBuilder::Set(b.AddText(notes, 3, u"vek:note", s.WorkUrn), u"vek:type", u"about");
  b.Close(notes, 3);

  TdomElement* rendering = b.Add(fileDesc, 2, u"vek:renderingStmt");
  TdomElement* priority = b.Add(rendering, 3, u"vek:displayPriority");
  TBuilder::Set(b.Add(priority, 4, u"vek:displayRole"), u"vek:uid", s.MappingId);
  b.Close(priority, 4);
  b.Close(rendering, 3);
  b.Close(fileDesc, 2);
  b.Close(head, 1);

  TdomElement* body = b.Add(root, 0, u"vek:body");
  TdomElement* list = b.Add(body, 1, u"vek:list");
  TBuilder::Set(list, u"vek:type", u"seq");

  // Depth-first over the citation tree with a stack of open lists: each
  // frame is the list element, its depth in the file and the passages left.
  struct TFrame {
    TdomElement* List;
    int Depth;
    const std::vector<TTeiPassage>* Passages;
    std::size_t Next;
  };
  std::vector<TFrame> stack;
  if (s.Passages && !s.Passages->empty()) stack.push_back({list, 2, s.Passages, 0});
  while (!stack.empty()) {
    TFrame& frame = stack.back();
    if (frame.Next == frame.Passages->size()) {
      b.Close(frame.List, frame.Depth);
      const bool outer = stack.size() == 1;
      TdomElement* done = frame.List;
      const int depth = frame.Depth;
      stack.pop_back();
      // The list of a nested frame closes its item too.
      if (!outer) b.Close(static_cast<TdomElement*>(done->parentNode()), depth - 1);
      continue;
    }
    const TTeiPassage& passage = (*frame.Passages)[frame.Next++];
    const std::size_t level = stack.size() - 1;
    const bool leaf = passage.Children.empty();
    TdomElement* item = b.Add(frame.List, frame.Depth, u"vek:item");
    const int d = frame.Depth + 1;
    b.AddText(item, d, u"vek:caption", ImportCaption(passage, level, leaf, s.Levels));
    b.Add(item, d, u"vek:comment");
    TdomElement* map = b.Add(item, d, u"vek:resourceMap");
    TBuilder::Set(b.Add(map, d + 1, u"vek:resource"), u"xlink:href",
                  s.WorkUrn + u":" + passage.Reference);
    b.Close(map, d + 1);
    if (leaf) {
      b.Close(item, d);
      continue;
    }
    TdomElement* sub = b.Add(item, d, u"vek:list");
    TBuilder::Set(sub, u"vek:type", u"seq");
    stack.push_back({sub, d + 1, &passage.Children, 0});
  }
  b.Close(body, 1);
  b.Close(root, 0);
  return b.Xml();
}

std::string ImportMappingXml(std::u16string_view kind, const std::u16string& title,
                             const std::u16string& source, const std::u16string& target,
                             const std::vector<TImportSeq>& seqs) {
  TBuilder b(MappingDoctype(kind) + u"<vek:" + std::u16string(kind) + Declarations(true) + u"/>");
  TdomElement* root = b.Root();
  TBuilder::Set(root, u"vek:source", source);
  TBuilder::Set(root, u"vek:target", target);
  AddHead(b, title);
  TdomElement* body = b.Add(root, 0, u"vek:body");
  for (const TImportSeq& seq : seqs) {
    TdomElement* element = b.Add(body, 1, u"vek:seq");
    TBuilder::Set(element, u"vek:about", seq.first);
    for (const std::u16string& href : seq.second)
      TBuilder::Set(b.Add(element, 2, u"vek:item"), u"xlink:href", href);
    if (!seq.second.empty()) b.Close(element, 2);
  }
  if (!seqs.empty()) b.Close(body, 1);
  b.Close(root, 0);
  return b.Xml();
}

std::string ImportInfoXml(const std::u16string& title, const std::u16string& source,
                          const std::u16string& target,
                          const std::vector<std::pair<std::u16string, std::u16string>>& items) {
  TBuilder b(InfoDoctype() + u"<vek:infoMap" + Declarations(false) + u"/>");
  TdomElement* root = b.Root();
  TBuilder::Set(root, u"vek:source", source);
  TBuilder::Set(root, u"vek:target", target);
  AddHead(b, title);
  TdomElement* body = b.Add(root, 0, u"vek:body");
  for (const auto& [about, label] : items) {
    TdomElement* item = b.Add(body, 1, u"vek:infoItem");
    TBuilder::Set(item, u"vek:about", about);
    TBuilder::Set(item, u"vek:label", label);
  }
  if (!items.empty()) b.Close(body, 1);
  b.Close(root, 0);
  return b.Xml();
}

std::u16string ImportUriPart(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::u16string out;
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
  return out;
}
