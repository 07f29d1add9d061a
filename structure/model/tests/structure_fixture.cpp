#include "structure/model/tests/structure_fixture.h"

#include <functional>

std::string Utf8(const std::u16string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string StructureDoctype() { return Utf8(std::u16string(VEK_STRUCTURE_DOCTYPE)); }

std::string StructureText(const std::string& head, const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<!DOCTYPE vek:structureTable [" + StructureDoctype() +
         "]>\n<vek:structureTable xmlns:vek=\"http://www.vek-workbench.org/vek/test-001\" "
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><vek:head>" +
         head + "</vek:head><vek:body>" + body + "</vek:body></vek:structureTable>";
}

std::string FileDescText(const std::string& label) {
  return "<vek:fileDesc><vek:titleStmt><vek:title vek:type=\"label\">" + label +
         "</vek:title><vek:author>Somebody</vek:author></vek:titleStmt>"
         "<vek:publicationStmt><vek:availability/></vek:publicationStmt><vek:sourceDesc/>"
         "<vek:notesStmt/><vek:renderingStmt><vek:displayPriority><vek:displayRole "
         "vek:uid=\"text\"/></vek:displayPriority></vek:renderingStmt></vek:fileDesc>";
}

std::string PermissiveText(const std::string& head, const std::string& body) {
  std::string dtd;
  for (const char* name : {"vek:structureTable",
                           "vek:head",
                           "vek:fileDesc",
                           "vek:titleStmt",
                           "vek:publicationStmt",
                           "vek:sourceDesc",
                           "vek:notesStmt",
                           "vek:renderingStmt",
                           "vek:title",
                           "vek:author",
                           "vek:availability",
                           "vek:p",
                           "vek:note",
                           "vek:displayPriority",
                           "vek:displayRole",
                           "vek:body",
                           "vek:list",
                           "vek:item",
                           "vek:caption",
                           "vek:comment",
                           "vek:resourceMap",
                           "vek:resource",
                           "o:item",
                           "o:wrap",
                           "o:b"}) {
    dtd += std::string("<!ELEMENT ") + name + " ANY>\n";
  }
  dtd +=
      "<!ATTLIST vek:structureTable xmlns:vek CDATA #IMPLIED xmlns:xlink CDATA #IMPLIED "
      "xmlns:o CDATA #IMPLIED>\n"
      "<!ATTLIST vek:item vek:id CDATA #IMPLIED xmlns:o CDATA #IMPLIED>\n"
      "<!ATTLIST vek:list vek:type CDATA #IMPLIED>\n"
      "<!ATTLIST vek:resource xlink:href CDATA #IMPLIED>\n"
      "<!ATTLIST vek:displayRole vek:uid CDATA #IMPLIED>\n"
      "<!ATTLIST vek:p xml:lang CDATA #IMPLIED>\n"
      "<!ATTLIST vek:caption xmlns:o CDATA #IMPLIED>\n"
      "<!ATTLIST vek:title xml:lang CDATA #IMPLIED vek:type CDATA #IMPLIED>\n"
      "<!ATTLIST vek:note xml:lang CDATA #IMPLIED vek:type CDATA #IMPLIED>\n";
  return "<?xml version=\"1.0\"?>\n<!DOCTYPE vek:structureTable [\n" + dtd +
         "]>\n<vek:structureTable xmlns:vek=\"http://www.vek-workbench.org/vek/test-001\" "
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:o=\"urn:other\">" +
         (head.empty() ? "" : "<vek:head>" + head + "</vek:head>") + "<vek:body>" + body +
         "</vek:body></vek:structureTable>";
}

TdomDocumentHandle ReadText(TDomImplementation& impl, const std::string& text) {
  TdomReadResult read = domStandardReadBytes(impl, text, u"file:///test.xml");
  EXPECT_TRUE(read.Ok()) << "not a valid document (" << read.Errors.size() << " records):\n"
                         << text;
  return std::move(read.Document);
}

void LoadText(TVekStructureModel& model, const std::string& text) {
  auto impl = std::make_unique<TDomImplementation>();
  TdomDocumentHandle doc = ReadText(*impl, text);
  model.AdoptDocument({std::move(impl), std::move(doc)});
}

std::string Outline(const TVekStructureModel& model) {
  std::function<std::string(const TVekStructureItem*)> of = [&](const TVekStructureItem* parent) {
    std::string s;
    for (int i = 0; i < parent->ChildCount(); ++i) {
      const TVekStructureItem* c = parent->Child(i);
      if (i) s += ",";
      s += Utf8(c->Caption());
      if (c->ChildCount()) {
        s += '(';
        s += of(c);
        s += ')';
      }
    }
    return s;
  };
  return of(model.Root());
}

TVekStructureItem* ItemNamed(const TVekStructureModel& model, const std::u16string& caption) {
  for (TVekStructureItem* i = model.FirstItem(); i; i = TVekStructureModel::NextItem(i)) {
    if (i->Caption() == caption) return i;
  }
  return nullptr;
}
