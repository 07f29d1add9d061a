// Save, then open: every document of the case folder is written valid
// against the document type it carries and opens again to the same model.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "structure/model/structure_reader.h"
#include "structure/model/tests/structure_fixture.h"
#include "xml/dom/element.h"
#include "xml/io/parser/dom_builder.h"
#include "xml/io/parser/dom_to_xml_parser.h"

namespace {

std::vector<std::string> Cases() {
  std::vector<std::string> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(VEK_SOURCE_DIR "/structure/testdata/roundtrip")) {
    if (entry.path().extension() == ".xml") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Every item's caption, note paragraphs and URNs, in pre-order.
std::string Contents(const TVekStructureModel& model) {
  std::string s;
  for (TVekStructureItem* i = model.FirstItem(); i; i = TVekStructureModel::NextItem(i)) {
    s += std::to_string(i->Level());
    s += ' ';
    s += Utf8(i->Caption());
    s += " |";
    for (TdomElement* p : i->NoteParagraphs()) {
      s += ' ';
      s += Utf8(p->textContent());
    }
    s += " |";
    for (const std::u16string& urn : i->Urns()) {
      s += ' ';
      s += Utf8(urn);
    }
    s += "\n";
  }
  return s;
}

TEST(StructureRoundTrip, SaveThenOpenGivesTheSameModel) {
  const std::vector<std::string> files = Cases();
  ASSERT_GE(files.size(), 5u);
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    TDomImplementation impl;
    TdomReadResult read = domStandardReadFile(impl, file);
    ASSERT_TRUE(read.Ok());
    TVekStructureModel model;
    model.LoadFromDocument(read.Document.get());
    ASSERT_GT(model.ItemCount(), 0);
    const std::string written = model.GetXml();
    ASSERT_FALSE(written.empty());
    // GetXml streams; a document built from the same events serializes to
    // the same text.
    TdomDocument* built = impl.createDocument(u"dummy", nullptr);
    built->clearChildren();
    TXmlDocBuilder builder;
    builder.SetBuildNamespaceTree(true);
    builder.SetReferenceNode(built);
    TVekStructureReader reader;
    reader.SetDOMImpl(&impl);
    reader.SetNextHandler(&builder);
    ASSERT_TRUE(reader.ReadStructureTree(&model));
    TDomToXmlParser serializer;
    serializer.SetDOMImpl(&impl);
    std::string viaDocument;
    ASSERT_TRUE(serializer.DomToString(built, u"UTF-8", viaDocument));
    EXPECT_EQ(written, viaDocument);
    std::u16string wide;
    ASSERT_TRUE(serializer.DomToWideString(built, wide));
    EXPECT_EQ(model.GetXmlWide(), wide);
    impl.freeDocument(built);

    TdomReadResult reread = domStandardReadBytes(impl, written, u"file:///saved.xml");
    ASSERT_TRUE(reread.Ok()) << written;
    TVekStructureModel again;
    again.LoadFromDocument(reread.Document.get());
    EXPECT_EQ(Contents(again), Contents(model));
    EXPECT_EQ(vekLabelTitle(again.FileDesc()), vekLabelTitle(model.FileDesc()));
    EXPECT_EQ(again.GetAuthor(), model.GetAuthor());
    ASSERT_EQ(again.DisplayPriorityList().Count(), model.DisplayPriorityList().Count());
    EXPECT_EQ(again.GetXml(), written);
  }
}

}  // namespace
