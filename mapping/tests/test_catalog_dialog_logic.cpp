#include <gtest/gtest.h>

#include "mapping/catalog_dialog_logic.h"
#include "mapping/mapping_repository.h"
#include "mapping/tests/mapping_fixtures.h"
#include "xml/core/uri.h"

using namespace vek_mapping_test;

namespace {

class CatalogDialogLogicTest : public ::testing::Test {
 protected:
  std::string File(const std::string& name, const std::string& text) {
    return dir.Write(name, text);
  }
  static std::string Url(const std::string& path) { return FilenameToFileUri(path); }

  TTempDir dir;
  TCatalogDialogLogic dialog;
};

}  // namespace

TEST_F(CatalogDialogLogicTest, FilesGoToTheCatalogTheirElementChooses) {
  const std::string resolve = File("r.xml", MapFile("resolveMap", "urn:x:", "m1", "Caesar", {}));
  const std::string info = File("i.xml", InfoFile("m1", "Labels", {}));
  const std::string display = File("d.xml", MapFile("displayMap", "http://t/", "", "Pages", {}));
  std::string structure = MapFile("resolveMap", "urn:s:", "m", "S", {});
  for (std::size_t at; (at = structure.find("resolveMap")) != std::string::npos;)
    structure.replace(at, 10, "structureTable");
  std::string noDoctype = MapFile("resolveMap", "urn:n:", "m", "N", {});
  noDoctype.erase(noDoctype.find("<!DOCTYPE"),
                  noDoctype.find("]>\n") + 3 - noDoctype.find("<!DOCTYPE"));
  std::string noSource = MapFile("resolveMap", "", "m", "N", {});
  const std::vector<std::string> files = {resolve,
                                          info,
                                          display,
                                          File("s.xml", structure),
                                          File("n.xml", noDoctype),
                                          File("e.xml", noSource),
                                          dir.Path() + "missing.xml",
                                          resolve};
  dialog.AddFiles(files);
  // From the last file to the first: the resolve map met again fails as a
  // twin. Each WARNING line says why.
  const std::string path = dir.Path();
  const std::vector<std::string> expected = {
      "OK -- \"" + Url(resolve) + "\" cataloged.",
      "WARNING -- \"" + Url(path + "missing.xml") + "\" could not be cataloged. " + path +
          "missing.xml: no such file",
      "WARNING -- \"" + Url(path + "e.xml") +
          "\" could not be cataloged. its root element names no source",
      "WARNING -- \"" + Url(path + "n.xml") + "\" could not be cataloged. " + path +
          "n.xml:2:1: error 20: Element type declaration not found: no document type declaration",
      "WARNING -- \"" + Url(path + "s.xml") +
          "\" could not be cataloged. not a mapping or info file: its root element is "
          "vek:structureTable",
      "OK -- \"" + Url(display) + "\" cataloged.",
      "OK -- \"" + Url(info) + "\" cataloged.",
      "WARNING -- \"" + Url(resolve) +
          "\" could not be cataloged. the catalog already lists it for this role",
  };
  EXPECT_EQ(dialog.StatusLines(), expected);
  const TVekMappingCatalog& r = dialog.ResolveCatalog();
  ASSERT_EQ(r.SourceCount(), 1);
  EXPECT_EQ(r.Source(0), u"urn:x:");
  EXPECT_EQ(A(r.Target(0, 0)), Url(resolve));
  EXPECT_EQ(r.Title(0, 0), u"Caesar");
  EXPECT_EQ(r.RoleTitle(u"m1"), u"Caesar");
  EXPECT_EQ(dialog.InfoCatalog().TitleOf(u"m1", 0), u"Labels");
  EXPECT_EQ(dialog.DisplayCatalog().RoleCount(0, 0), 1);  // the empty role
  EXPECT_TRUE(dialog.ResolveModified() && dialog.InfoModified() && dialog.DisplayModified());
  EXPECT_FALSE(dialog.CatalogFile(u"http://example.org/r.xml"));
  EXPECT_FALSE(dialog.CatalogFile(U(resolve)));  // no scheme
}

TEST_F(CatalogDialogLogicTest, DeleteFocusesTheNeighbour) {
  TVekMappingCatalogViewLogic view;
  TVekMappingCatalog c;
  c.AddEntry(u"r", u"urn:a", u"file:///1.xml", u"");
  c.AddEntry(u"r", u"urn:b", u"file:///2.xml", u"");
  c.AddEntry(u"r", u"urn:b", u"file:///3.xml", u"");
  c.AddEntry(u"r", u"urn:c", u"file:///4.xml", u"");
  c.AddEntry(u"r", u"urn:d", u"file:///5.xml", u"");
  view.SetCatalog(&c);
  EXPECT_FALSE(view.DeleteSelected());
  view.SetFocus(TVekCatalogPosition{1, -1});
  EXPECT_FALSE(view.DeleteSelected());  // a source node
  struct Case {
    TVekCatalogPosition delete_;
    std::optional<TVekCatalogPosition> focus;
    int sources;
  } cases[] = {
      {{1, 0}, TVekCatalogPosition{1, 0}, 4},   // first of two targets: the other takes its place
      {{1, 0}, TVekCatalogPosition{0, -1}, 3},  // only target of a middle source: previous source
      {{0, 0}, TVekCatalogPosition{0, -1}, 2},  // only target of the first: the next source
      {{1, 0}, TVekCatalogPosition{0, -1}, 1}, {{0, 0}, std::nullopt, 0},
  };
  for (const Case& k : cases) {
    view.SetFocus(k.delete_);
    ASSERT_TRUE(view.IsTargetSelected());
    EXPECT_TRUE(view.DeleteSelected());
    EXPECT_EQ(view.Focus(), k.focus) << k.sources;
    EXPECT_EQ(view.Catalog().SourceCount(), k.sources);
  }
  view.SetCatalog(&c);
  view.SetFocus(TVekCatalogPosition{1, 1});
  EXPECT_TRUE(view.DeleteSelected());
  EXPECT_EQ(view.Focus(), (TVekCatalogPosition{1, 0}));  // the previous target
}

TEST_F(CatalogDialogLogicTest, UndoAllRestoresTheLoadedCatalogs) {
  TVekMappingRepository repository;
  TVekMappingCatalog resolve;
  resolve.AddEntry(u"m", u"urn:a", u"file:///a.xml", u"A");
  resolve.AddEntry(u"m", u"urn:b", u"file:///b.xml", u"B");
  repository.ReplaceResolveCatalog(resolve);
  dialog.SetRepository(&repository);
  EXPECT_FALSE(dialog.UndoAllEnabled());
  dialog.AddFiles({File("d.xml", MapFile("displayMap", "http://t/", "p", "P", {}))});
  dialog.View(TCatalogDialogLogic::pgResolve).SetFocus(TVekCatalogPosition{0, 0});
  EXPECT_FALSE(dialog.DeleteEnabled(TCatalogDialogLogic::pgDisplay));
  ASSERT_TRUE(dialog.DeleteEnabled(TCatalogDialogLogic::pgResolve));
  EXPECT_TRUE(dialog.DeleteEntry(TCatalogDialogLogic::pgResolve));
  EXPECT_EQ(dialog.StatusLines().back(), "Resolve mapping entry deleted.");
  EXPECT_EQ(dialog.ResolveCatalog().SourceCount(), 1);
  ASSERT_TRUE(dialog.UndoAllEnabled());
  dialog.UndoAll();
  EXPECT_FALSE(dialog.UndoAllEnabled());
  EXPECT_FALSE(dialog.DisplayModified() || dialog.ResolveModified() || dialog.InfoModified());
  EXPECT_EQ(dialog.StatusLines(), std::vector<std::string>{"All modifications deprecated."});
  EXPECT_EQ(dialog.ResolveCatalog().SaveToUtf8String(), resolve.SaveToUtf8String());
  EXPECT_EQ(dialog.DisplayCatalog().SourceCount(), 0);
  // The repository itself never changes through the dialog.
  EXPECT_EQ(repository.ResolveCatalog().SourceCount(), 2);
}
