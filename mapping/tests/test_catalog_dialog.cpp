#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>

#include "mapping/catalog_dialog.h"
#include "mapping/mapping_catalog_view.h"
#include "mapping/tests/mapping_fixtures.h"
#include "tests/support/test_app.h"
#include "xml/core/uri.h"

using namespace vek_mapping_test;
using vek_test::App;

namespace {

QStringList Rows(const TVekMappingCatalogView* view) {
  QStringList rows;
  const QAbstractItemModel* model = view->Tree()->model();
  for (int i = 0; i < model->rowCount(); ++i) {
    const QModelIndex source = model->index(i, 0);
    rows << source.data().toString();
    for (int j = 0; j < model->rowCount(source); ++j)
      rows << "  " + model->index(j, 0, source).data().toString() + " | " +
                  model->index(j, 1, source).data().toString();
  }
  return rows;
}

}  // namespace

TEST(CatalogDialogTest, AddDeleteAndUndoThroughTheButtons) {
  App();
  TTempDir dir;
  TVekMappingRepository repository;
  TVekMappingCatalog resolve;
  resolve.AddEntry(u"m", u"urn:a", u"file:///a.xml", u"A");
  resolve.AddEntry(u"m", u"urn:a", u"file:///b.xml", u"B");
  repository.ReplaceResolveCatalog(resolve);
  TCatalogDialogLogic logic;
  logic.SetRepository(&repository);
  TCatalogDialog dialog(logic);
  EXPECT_EQ(dialog.windowTitle(), "Mapping Catalogs");
  ASSERT_EQ(dialog.PageControl()->count(), 3);
  EXPECT_EQ(dialog.PageControl()->tabText(1), "Resolve Mapping Catalog");
  auto* undo = dialog.findChild<QPushButton*>("UndoAllBtn");
  auto* remove = dialog.findChild<QPushButton*>("DeleteBtn");
  ASSERT_TRUE(undo && remove && dialog.findChild<QPushButton*>("OKBtn")->isDefault());
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_FALSE(remove->isEnabled());

  const std::string map = dir.Write("x.xml", MapFile("resolveMap", "urn:x:", "m1", "Caesar", {}));
  dialog.SelectFiles = [&] { return std::vector<std::string>{map}; };
  dialog.AddFileAction()->trigger();
  const QString url = QString::fromStdString(FilenameToFileUri(map));
  EXPECT_EQ(dialog.StatusMemo()->toPlainText(), "OK -- \"" + url + "\" cataloged.");
  TVekMappingCatalogView* view = dialog.View(TCatalogDialogLogic::pgResolve);
  EXPECT_EQ(Rows(view), (QStringList{"urn:a", "  file:///a.xml | A", "  file:///b.xml | B",
                                     "urn:x:", "  " + url + " | Caesar"}));
  EXPECT_TRUE(undo->isEnabled());

  // Focus the first target of urn:a on the resolve page and delete it.
  dialog.PageControl()->setCurrentIndex(TCatalogDialogLogic::pgResolve);
  QTreeView* tree = view->Tree();
  tree->setCurrentIndex(tree->model()->index(0, 0, tree->model()->index(0, 0)));
  ASSERT_TRUE(remove->isEnabled());
  remove->click();
  EXPECT_EQ(Rows(view),
            (QStringList{"urn:a", "  file:///b.xml | B", "urn:x:", "  " + url + " | Caesar"}));
  EXPECT_EQ(tree->currentIndex().data().toString(), "file:///b.xml");
  EXPECT_TRUE(tree->isExpanded(tree->model()->index(0, 0)));
  EXPECT_TRUE(dialog.StatusMemo()->toPlainText().endsWith("Resolve mapping entry deleted."));

  undo->click();
  EXPECT_EQ(Rows(view), (QStringList{"urn:a", "  file:///a.xml | A", "  file:///b.xml | B"}));
  EXPECT_EQ(dialog.StatusMemo()->toPlainText(), "All modifications deprecated.");
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_FALSE(remove->isEnabled());
  EXPECT_EQ(repository.ResolveCatalog().SourceCount(), 1);
}

// The URI column starts at its designed width, grows to a long URI while
// Title keeps its least width, and a cut URI shows in full as a tool tip.
TEST(CatalogDialogTest, UriColumnFitsItsUrisWhereThereIsRoom) {
  App();
  const std::u16string longUri =
      u"file:///home/scholar/corpora/latin/caesar/de-bello-gallico/maps/resolve-chapters.xml";
  TVekMappingCatalog catalog;
  catalog.AddEntry(u"m", u"urn:a", longUri, u"Caesar");
  TVekMappingCatalogViewLogic logic;
  logic.SetCatalog(&catalog);
  TVekMappingCatalogView view(logic);
  QTreeView* tree = view.Tree();
  EXPECT_EQ(tree->header()->sectionSize(0), 250);
  const QModelIndex target = tree->model()->index(0, 0, tree->model()->index(0, 0));
  EXPECT_EQ(target.data(Qt::ToolTipRole).toString(), QString::fromStdU16String(longUri));

  struct Case {
    int width;
    bool grows;
  };
  for (const Case c : {Case{1000, true}, Case{380, false}}) {
    view.resize(c.width, 300);
    view.show();
    const int uri = tree->header()->sectionSize(0);
    EXPECT_EQ(uri > 250, c.grows) << c.width << " " << uri;
    EXPECT_GE(tree->header()->sectionSize(1), 150) << c.width;
    if (c.grows) {
      EXPECT_GE(uri, tree->fontMetrics().horizontalAdvance(target.data().toString())) << uri;
    }
    view.hide();
  }

  // Once the user sizes the column, it stays as sized.
  view.resize(1000, 300);
  view.show();
  tree->header()->resizeSection(0, 200);
  view.resize(900, 300);
  EXPECT_EQ(tree->header()->sectionSize(0), 200);
}
