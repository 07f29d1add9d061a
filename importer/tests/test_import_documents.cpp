#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "importer/import_documents.h"
#include "unicode/codecs.h"

namespace {

struct TEscapeCase {
  char16_t Character;
  std::string InAttribute, InText;
};

// Every character the files escape, at every place in and around a block
// of eight units, beside text that is not ASCII: the written value is the
// text with that one character escaped.
TEST(ImportDocuments, EscapeMarkupWhereverItStands) {
  const std::vector<TEscapeCase> cases = {
      {u'&', "&amp;", "&amp;"}, {u'<', "&lt;", "&lt;"},    {u'>', "&gt;", "&gt;"},
      {u'"', "&quot;", "\""},   {u'\'', "'", "'"},         {u'\t', "&#9;", "\t"},
      {u'\n', "&#10;", "\n"},   {u'\r', "&#13;", "&#13;"}, {u'x', "x", "x"},
  };
  for (const TEscapeCase& c : cases)
    for (std::size_t at = 0; at < 18; ++at) {
      std::u16string value(at, u'a');
      value += c.Character;
      value.append(20 - at, u'b');
      value += u"\u00e9\u03b1";
      const std::string before(at, 'a'), after = std::string(20 - at, 'b') + "\xc3\xa9\xce\xb1";
      const std::string map =
          ImportMappingXml(u"resolveMap", value, u"s", u"t", {{value, {value}}});
      const std::string attribute = "\"" + before + c.InAttribute + after + "\"";
      EXPECT_NE(map.find("<vek:seq vek:about=" + attribute + ">"), std::string::npos)
          << int(c.Character) << " at " << at << "\n"
          << map;
      EXPECT_NE(map.find("<vek:item xlink:href=" + attribute + "/>"), std::string::npos);
      EXPECT_NE(map.find("<vek:title>" + before + c.InText + after + "</vek:title>"),
                std::string::npos)
          << int(c.Character) << " at " << at;
      const std::string info = ImportInfoXml(u"t", u"s", u"", {{value, value}});
      EXPECT_NE(info.find("vek:about=" + attribute + " vek:label=" + attribute + "/>"),
                std::string::npos)
          << int(c.Character) << " at " << at << "\n"
          << info;
    }
}

// The writers give the files the whole lists give, piece by piece.
TEST(ImportDocuments, WritersJoinTheirPieces) {
  TImportMappingWriter map(u"displayMap", u"Title", u"urn:a:", u"urn:a");
  map.Seq({u"urn:a", u":", u"1.2"});
  map.Item({u"page.html", u"#", u"p1.2"});
  map.EndSeq();
  map.Seq({u"urn:a:2"});
  map.EndSeq();
  EXPECT_EQ(map.Xml(), ImportMappingXml(u"displayMap", u"Title", u"urn:a:", u"urn:a",
                                        {{u"urn:a:1.2", {u"page.html#p1.2"}}, {u"urn:a:2", {}}}));
  TImportInfoWriter info(u"Title", u"urn:a.", u"");
  info.Item({u"urn:a", u":1"}, {u"Label", u" ", u"1"});
  EXPECT_EQ(info.Xml(), ImportInfoXml(u"Title", u"urn:a.", u"", {{u"urn:a:1", u"Label 1"}}));
}

}  // namespace
