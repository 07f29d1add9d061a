#include <gtest/gtest.h>

#include "base/exception.h"
#include "base/file_utils.h"
#include "display/packet/display_packet.h"
#include "mapping/catalog_dialog_logic.h"
#include "mapping/mapping_repository.h"
#include "mapping/tests/mapping_fixtures.h"
#include "profiles/vek_preferences.h"

using namespace vek_mapping_test;

namespace {

// The packet as text without the XML declaration.
std::string Xml(const TVekDisplayPacket& packet) {
  std::string text = packet.SaveToUtf8String();
  text.erase(0, text.find("?>") + 2);
  std::erase(text, '\n');
  return text;
}

class ScriptedCatalogDialogs : public TVekCatalogDialogs {
 public:
  bool EditCatalogs(TCatalogDialogLogic& dialog, const std::string& caption) override {
    Captions.push_back(caption);
    if (Action) Action(dialog);
    return Answer;
  }
  std::function<void(TCatalogDialogLogic&)> Action;
  bool Answer = false;
  std::vector<std::string> Captions;
};

// A profile "alpha" whose catalogs list a resolve map, a display map and an
// info file.
class RepositoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resolveMap = FileUrl(dir.Write("maps/r.xml", MapFile("resolveMap", "urn:x:", "m1", "Resolve",
                                                         {{"urn:x:1", {"http://t/a"}},
                                                          {"urn:x:2", {"http://t/a"}},
                                                          {"urn:x:3", {"http://t/b"}}})));
    displayMap =
        FileUrl(dir.Write("maps/d.xml", MapFile("displayMap", "http://t/", "page", "Display",
                                                {{"http://t/a", {"http://img/1", "http://img/2"}},
                                                 {"http://t/b", {"http://img/3"}}})));
    infoFile =
        FileUrl(dir.Write("maps/i.xml", InfoFile("http://t/", "Info", {{"http://t/a", "Text A"}})));
    TVekMappingCatalog resolve, display, info;
    resolve.AddEntry(u"m1", u"urn:x:", resolveMap, u"Resolve");
    display.AddEntry(u"page", u"http://t/", displayMap, u"Page image");
    info.AddEntry(u"", u"http://t/", infoFile, u"Info");
    info.AddEntry(u"", u"m1", infoFile, u"Mapping one");
    TVekMappingRepository::SaveCatalog(dir.Path() + "user/alpha/catalogs/resolve_maps.xml",
                                       resolve);
    TVekMappingRepository::SaveCatalog(dir.Path() + "user/alpha/catalogs/display_maps.xml",
                                       display);
    TVekMappingRepository::SaveCatalog(dir.Path() + "user/alpha/catalogs/info_files.xml", info);
    dir.Write("user/alpha/settings.ini", "");
    preferences.SetUsersDirectory(dir.Path() + "user/");
    preferences.SetActiveUserIndex(preferences.IndexOfUser("alpha"));
    repository.SetUserPreferences(&preferences);
    repository.OnBeginEvaluate = [this](TVekMappingRepository&, const std::u16string& url) {
      reads.push_back(A(url));
    };
  }
  // What the main window's "Catalogs ..." does: the dialog over the
  // repository's catalogs, then the repository takes what OK changed.
  void EditCatalogs() {
    const std::string caption = repository.CatalogsCaption();
    TCatalogDialogLogic dialog;
    dialog.SetRepository(&repository);
    if (dialogs.EditCatalogs(dialog, caption)) repository.EditCatalogs(dialog.Changes());
  }
  std::string Catalog(const char* name) const {
    return ReadFileToString(dir.Path() + "user/alpha/catalogs/" + name);
  }

  TTempDir dir;
  std::u16string resolveMap, displayMap, infoFile;
  TVekPreferences preferences;
  TVekMappingRepository repository;
  ScriptedCatalogDialogs dialogs;
  std::vector<std::string> reads;
};

}  // namespace

TEST_F(RepositoryTest, EvaluateBuildsThePacketWithLabels) {
  ASSERT_TRUE(repository.ReloadCatalogs());
  auto packet = repository.Evaluate({u"urn:x:1", u"", u"urn:x:2", u"urn:x:3", u"urn:y:9"});
  EXPECT_EQ(Xml(*packet),
            "<displayPacket><mappingList><mapping uid=\"m1\"><labels><label>Mapping one</label>"
            "</labels><displayList><display uid=\"http://t/a\"><labels><label>Text A</label>"
            "</labels><resourceList><resource href=\"http://img/1\" uid=\"page\"><labels>"
            "<label>Page image</label></labels></resource><resource href=\"http://img/2\" "
            "uid=\"page\"><labels><label>Page image</label></labels></resource></resourceList>"
            "</display><display uid=\"http://t/b\"><labels></labels><resourceList><resource "
            "href=\"http://img/3\" uid=\"page\"><labels><label>Page image</label></labels>"
            "</resource></resourceList></display></displayList></mapping></mappingList>"
            "</displayPacket>");
  EXPECT_EQ(reads.size(), 3u);
  reads.clear();
  auto again = repository.Evaluate({u"urn:x:1", u"urn:x:3"});
  EXPECT_EQ(reads.size(), 0u);  // answered from memory (http://t/b has no info label: none read)
}

TEST_F(RepositoryTest, MissingLabelsLeaveEntriesWithoutLabels) {
  ASSERT_TRUE(repository.ReloadCatalogs());
  TVekMappingCatalog info;  // no mapping titles, no info files
  repository.ReplaceInfoCatalog(info);
  TVekMappingCatalog display;
  display.AddEntry(u"other", u"http://t/", displayMap, u"Other");
  repository.ReplaceDisplayCatalog(display);
  auto packet = repository.Evaluate({u"urn:x:3"});
  EXPECT_EQ(Xml(*packet),
            "<displayPacket><mappingList><mapping uid=\"m1\"><labels></labels><displayList>"
            "<display uid=\"http://t/b\"><labels></labels><resourceList><resource "
            "href=\"http://img/3\" uid=\"page\"><labels></labels></resource></resourceList>"
            "</display></displayList></mapping></mappingList></displayPacket>");
}

TEST_F(RepositoryTest, WithoutProfileNothingLoadsAndNothingIsRead) {
  preferences.SetActiveUserIndex(-1);
  EXPECT_FALSE(repository.ReloadCatalogs());
  EXPECT_EQ(repository.ResolveCatalog().SourceCount(), 0);
  EXPECT_EQ(Xml(*repository.Evaluate({u"urn:x:1"})),
            "<displayPacket><mappingList></mappingList></displayPacket>");
  EXPECT_TRUE(reads.empty());
  EXPECT_THROW(EditCatalogs(), EInvalidOperation);
  EXPECT_THROW(repository.EditCatalogs(TVekCatalogChanges()), EInvalidOperation);
  try {
    repository.AddMappingFile(resolveMap);
    FAIL();
  } catch (const EInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "No active profile.");
  }
  repository.SetUserPreferences(nullptr);
  try {
    EditCatalogs();
    FAIL();
  } catch (const EInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "UserPreferences not specified.");
  }
}

TEST_F(RepositoryTest, EditCatalogsSavesOnlyWhatChangedUnderOk) {
  ASSERT_TRUE(repository.ReloadCatalogs());
  const std::string display = Catalog("display_maps.xml"), resolve = Catalog("resolve_maps.xml");
  const std::u16string other =
      FileUrl(dir.Write("maps/r2.xml", MapFile("resolveMap", "urn:z:", "m2", "Second", {})));
  dialogs.Action = [&](TCatalogDialogLogic& dialog) { EXPECT_TRUE(dialog.CatalogFile(other)); };
  EditCatalogs();  // Cancel
  EXPECT_EQ(dialogs.Captions, std::vector<std::string>{"Mapping Catalogs for Profile \"alpha\""});
  EXPECT_EQ(Catalog("resolve_maps.xml"), resolve);
  EXPECT_EQ(repository.ResolveCatalog().SourceCount(), 1);

  dialogs.Answer = true;
  EditCatalogs();
  EXPECT_EQ(repository.ResolveCatalog().TargetOf(u"urn:z:", 0), other);
  EXPECT_NE(Catalog("resolve_maps.xml"), resolve);
  EXPECT_EQ(Catalog("display_maps.xml"), display);
  TVekMappingCatalog reread;
  ASSERT_TRUE(TVekMappingRepository::LoadCatalogFile(
      FileUrl(dir.Path() + "user/alpha/catalogs/resolve_maps.xml"), reread));
  EXPECT_EQ(reread.SaveToUtf8String(), repository.ResolveCatalog().SaveToUtf8String());
}

TEST_F(RepositoryTest, AddMappingFileRefusesAFileAlreadyCataloged) {
  ASSERT_TRUE(repository.ReloadCatalogs());
  const std::string resolve = Catalog("resolve_maps.xml");
  EXPECT_FALSE(repository.AddMappingFile(resolveMap));
  EXPECT_EQ(Catalog("resolve_maps.xml"), resolve);
  const std::string url = A(
      FileUrl(dir.Write("maps/d2.xml", MapFile("displayMap", "http://u/", "thumb", "Thumbs", {}))));
  EXPECT_TRUE(repository.AddMappingFile(url));
  EXPECT_EQ(repository.DisplayCatalog().SourceCount(), 2);
  EXPECT_NE(Catalog("display_maps.xml").find("http://u/"), std::string::npos);
}

TEST_F(RepositoryTest, ACatalogThatCouldNotBeLoadedIsKeptBesideTheNewOne) {
  const std::string file = dir.Path() + "user/alpha/catalogs/display_maps.xml";
  const std::string handWritten = Catalog("display_maps.xml") + "<oops/>";  // no longer well-formed
  dir.Write("user/alpha/catalogs/display_maps.xml", handWritten);
  dir.Write("user/alpha/catalogs/display_maps.xml.invalid", "an older one");
  std::vector<std::string> problems;
  repository.OnFileProblem = [&](TVekMappingRepository&, const std::u16string&,
                                 const std::string& reason) { problems.push_back(reason); };
  EXPECT_FALSE(repository.ReloadCatalogs());
  // Why, with the first record's place.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].substr(0, file.size() + 1), file + ":") << problems[0];
  EXPECT_EQ(repository.DisplayCatalog().SourceCount(), 0);
  const std::string url = A(
      FileUrl(dir.Write("maps/d2.xml", MapFile("displayMap", "http://u/", "thumb", "Thumbs", {}))));
  ASSERT_TRUE(repository.AddMappingFile(url));
  EXPECT_EQ(ReadFileToString(file + ".invalid.1"), handWritten);
  EXPECT_EQ(ReadFileToString(file + ".invalid"), "an older one");
  TVekMappingCatalog saved;
  ASSERT_TRUE(TVekMappingRepository::LoadCatalogFile(FileUrl(file), saved));
  EXPECT_EQ(saved.SourceCount(), 1);
  // Loaded now: the next save writes over it as usual.
  ASSERT_TRUE(repository.AddMappingFile(A(
      FileUrl(dir.Write("maps/d3.xml", MapFile("displayMap", "http://v/", "thumb", "More", {}))))));
  EXPECT_FALSE(std::filesystem::exists(file + ".invalid.2"));
  // The resolve catalog loaded fine and is written over without a copy.
  EXPECT_FALSE(
      std::filesystem::exists(dir.Path() + "user/alpha/catalogs/resolve_maps.xml.invalid"));
}

TEST_F(RepositoryTest, CacheSizeReachesEveryCache) {
  EXPECT_EQ(repository.CacheSize(), -1);
  repository.SetCacheSize(5000);
  EXPECT_EQ(repository.CacheSize(), 5000);
  EXPECT_EQ(repository.InfoManager().Limit(), 5000);
  EXPECT_EQ(repository.ResolveManager().Limit(), 5000);
}

TEST_F(RepositoryTest, SaveCatalogReplacesWholeFilesOrNothing) {
  TVekMappingCatalog c;
  c.AddEntry(u"m", u"urn:a", u"file:///a.xml", u"A");
  const std::string file = dir.Path() + "new/dir/c.xml";
  TVekMappingRepository::SaveCatalog(file, c);
  EXPECT_EQ(ReadFileToString(file), c.SaveToUtf8String());
  // A directory that cannot be made.
  dir.Write("plain", "x");
  try {
    TVekMappingRepository::SaveCatalog(dir.Path() + "plain/sub/c.xml", c);
    FAIL();
  } catch (const EStreamError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create " + dir.Path() + "plain/sub");
  }
  // A target that cannot be replaced keeps what stood there.
  std::filesystem::create_directories(dir.Path() + "busy.xml");
  EXPECT_THROW(TVekMappingRepository::SaveCatalog(dir.Path() + "busy.xml", c), EStreamError);
  EXPECT_EQ(ListFiles(dir.Path()).size(), 1u);  // only "plain": no temporary file left
}

TEST(UrnRepositoryTest, AnswersAloneWithoutRepositoryAndForgetsAGoneOne) {
  TVekUrnRepository front;
  EXPECT_FALSE(front.EditCatalogs(TVekCatalogChanges()));
  EXPECT_EQ(front.Evaluate(std::vector<std::u16string>{u"urn:a"}), nullptr);
  std::u16string label = u"x";
  EXPECT_FALSE(front.InfoLabel(u"k", label));
  EXPECT_EQ(label, u"");
  {
    TVekMappingRepository repository;
    front.SetMappingRepository(&repository);
    EXPECT_NE(front.Evaluate(std::vector<std::u16string>{u"urn:a"}), nullptr);
  }
  EXPECT_EQ(front.MappingRepository(), nullptr);
}
