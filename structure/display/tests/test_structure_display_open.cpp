// Opening structure documents: addresses and their schemes, files, folders,
// the Open dialog, the template, and the questions about the focused item.

#include <QLineEdit>
#include <filesystem>

#include "base/stream.h"
#include "profiles/vek_preferences.h"
#include "profiles/vek_user.h"
#include "structure/display/find_bar.h"
#include "structure/display/tests/display_fixture.h"
#include "structure/views/structure_tree_view.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/parser/xml_to_dom_parser.h"

using namespace vek_test;

TEST_F(DisplayTest, AddressesAreCheckedByTheirScheme) {
  const std::string good = WriteDocument("good.xml", "Good");
  const std::string broken = Write("broken.xml", "<vek:structureTable>");
  const std::string invalid =
      Write("invalid.xml", Document("Bad", "<vek:item><vek:caption>x</vek:caption></vek:item>"));
  const std::string foreign = Write("foreign.xml",
                                    "<!DOCTYPE a [<!ELEMENT a EMPTY><!ATTLIST a xmlns CDATA #FIXED "
                                    "'http://example.org/other'>]><a/>");
  // Each failure names its kind, and why: the first record as
  // FILE:LINE:COLUMN: message, or what else stood in the way.
  struct Case {
    std::string url;
    TStructureDisplayError error;
    std::string detail;  // how the detail begins; empty: none
    bool records;        // the records of the read come with it
  };
  const Case cases[] = {
      {"", sdInvalidURLError, "", false},
      {"good.xml", sdInvalidURLError, "", false},
      {good, sdInvalidURLError, "", false},  // a file name is no address
      {"File://" + good, sdInvalidURISchemeError, "",
       false},  // the letter case of the scheme counts
      {"FILE://" + good, sdInvalidURISchemeError, "", false},
      {"HTTP://127.0.0.1/a.xml", sdInvalidURISchemeError, "", false},
      {"ftp://127.0.0.1/a.xml", sdInvalidURISchemeError, "", false},
      {"urn:vek:caesar", sdInvalidURISchemeError, "", false},
      // missing, not a bad address
      {Uri(dir.Path() + "missing.xml"), sdProcessingError, dir.Path() + "missing.xml: no such file",
       false},
      {Uri(dir.Path()), sdProcessingError, dir.Path(), false},  // a folder
      {Uri(broken), sdProcessingError, broken + ":1:", true},
      {Uri(invalid), sdProcessingError, invalid + ":", true},  // well-formed but not valid
      {Uri(foreign), sdProcessingError,
       foreign + ": not a structure document: its root element is a in namespace "
                 "http://example.org/other",
       false},
  };
  for (const Case& c : cases) {
    results.clear();
    const TVekOpenResult answer = display->OpenUrl(c.url);
    EXPECT_FALSE(answer) << c.url;
    ASSERT_EQ(results.size(), 1u) << c.url;
    const TVekOpenResult& r = results.front();
    EXPECT_EQ(r.Kind, c.error) << c.url;
    EXPECT_EQ(answer.Kind, c.error) << c.url;
    if (c.detail.empty()) {
      EXPECT_EQ(r.Detail, "") << c.url;
    } else {
      EXPECT_EQ(r.Detail.substr(0, c.detail.size()), c.detail) << c.url;
    }
    EXPECT_EQ(!r.Records.empty(), c.records) << c.url;
    // The problems list holds the detail once and then every record.
    const std::vector<std::string> lines = r.ProblemLines();
    EXPECT_EQ(lines.size(), r.Records.size() + (r.Records.empty() && !r.Detail.empty() ? 1 : 0))
        << c.url;
    if (!lines.empty()) {
      EXPECT_EQ(lines.front(), r.Detail) << c.url;
    }
  }
  EXPECT_EQ(Pages().PageCount(), 0);

  // The same file twice gives two pages, each with its address.
  errors.clear();
  ASSERT_TRUE(display->OpenUrl(Uri(good)));
  ASSERT_TRUE(display->OpenUrl(Uri(good)));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Good", "Good"}));
  EXPECT_EQ(Pages().SystemId(1), QString::fromStdString(Uri(good)).toStdU16String());
  EXPECT_EQ(display->ActivePageIndex(), 1);
  EXPECT_FALSE(Pages().Modified(1));
}

TEST_F(DisplayTest, OpenDialogOpensFromTheLastToTheFirst) {
  const std::string a = WriteDocument("a.xml", "A");
  const std::string b = WriteDocument("b b.xml", "B");
  const std::string c = WriteDocument("c.xml", "C");
  files.OpenAnswers.push_back({a, b, c});
  display->StructureOpenExecute();
  EXPECT_EQ(Captions(), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(display->ActivePageIndex(), 2);  // the first selected file
  EXPECT_EQ(activePageChanges, 1);
  EXPECT_EQ(Utf8(Pages().SystemId(1)), Uri(b));
  ASSERT_EQ(files.Asked.size(), 1u);
  EXPECT_EQ(files.Asked[0].Title, "Open document");
  EXPECT_EQ(files.Asked[0].Filter, "XML files (*.xml)|*.xml|Any file (*.*)|*.*");
  EXPECT_TRUE(files.Asked[0].AllowMultiSelect);
  EXPECT_TRUE(files.Asked[0].FileMustExist);

  // Cancelled: nothing opens and nothing is reported. The dialog starts
  // where the last files came from.
  display->StructureOpenExecute();
  EXPECT_EQ(Pages().PageCount(), 3);
  EXPECT_EQ(activePageChanges, 1);
  ASSERT_EQ(files.Asked.size(), 2u);
  EXPECT_EQ(std::filesystem::path(files.Asked[1].Directory),
            std::filesystem::path(a).parent_path());
  EXPECT_EQ(VekQtNameFilters(files.Asked[0].Filter),
            (std::vector<std::string>{"XML files (*.xml)", "Any file (*.*)"}));
}

TEST_F(DisplayTest, FolderOpensItsXmlFiles) {
  WriteDocument("one.xml", "One");
  WriteDocument("two.xml", "Two");
  Write("notes.txt", "not a document");
  Write("broken.xml", "<");
  EXPECT_TRUE(display->OpenDirectory(dir.Path()));
  std::vector<std::string> captions = Captions();
  std::sort(captions.begin(), captions.end());
  EXPECT_EQ(captions, (std::vector<std::string>{"One", "Two"}));
  EXPECT_EQ(errors, std::vector<TStructureDisplayError>{sdProcessingError});
  EXPECT_EQ(activePageChanges, 1);

  TempDir empty;
  EXPECT_FALSE(display->OpenDirectory(empty.Path()));
  EXPECT_EQ(activePageChanges, 1);
}

TEST_F(DisplayTest, NewDocumentFromTheTemplate) {
  const std::string profiles = dir.Path() + "users/";
  WriteFile(profiles + "alpha/settings.ini", "");
  auto preferences = std::make_unique<TVekPreferences>();
  preferences->SetUsersDirectory(profiles);
  preferences->SetActiveUserIndex(0);
  preferences->ActiveUser()->SetIdentityName(u"Ada \u00c5berg");
  display->SetUserPreferences(preferences.get());
  display->SetTemplateFile(WriteDocument("template.xml", "Template"));
  WriteDocument("open.xml", "Open");
  ASSERT_TRUE(display->OpenUrl(Uri(dir.Path() + "open.xml")));
  display->UrlField()->setText("file:///somewhere.xml");

  display->StructureNewExecute();
  ASSERT_EQ(Pages().PageCount(), 2);
  EXPECT_EQ(display->ActivePageIndex(), 1);
  EXPECT_EQ(Pages().SystemId(1), u"");  // counts as new
  EXPECT_EQ(Pages().Author(1), u"Ada \u00c5berg");
  EXPECT_FALSE(Pages().Modified(1));
  EXPECT_TRUE(display->UrlField()->text().isEmpty());
  EXPECT_EQ(activePageChanges, 1);

  // Without preferences the author is emptied; the preferences' end clears
  // the reference.
  preferences.reset();
  EXPECT_EQ(display->UserPreferences(), nullptr);
  display->StructureNewExecute();
  EXPECT_EQ(Pages().Author(2), u"");

  // A missing template is reported and touches no page.
  display->SetTemplateFile(dir.Path() + "no-template.xml");
  display->StructureNewExecute();
  EXPECT_EQ(Pages().PageCount(), 3);
  EXPECT_EQ(errors, std::vector<TStructureDisplayError>{sdProcessingError});
}

TEST_F(DisplayTest, TheBareFrameTakesTheAuthorFromItsOwner) {
  // The frame alone lays out no find bar and knows no preferences: its owner
  // gives the author; unset, new documents have none.
  TStructDispFrame frame;
  frame.SetServices(&messages, &files);
  EXPECT_EQ(frame.findChild<TVekFindBar*>(), nullptr);
  EXPECT_NE(display->findChild<TVekFindBar*>(), nullptr);
  frame.SetTemplateFile(WriteDocument("template.xml", "Template"));
  frame.StructureNewExecute();
  frame.AuthorName = [] { return std::u16string(u"Owner"); };
  frame.StructureNewExecute();
  ASSERT_EQ(frame.PageControl()->PageCount(), 2);
  EXPECT_EQ(frame.PageControl()->Author(0), u"");
  EXPECT_EQ(frame.PageControl()->Author(1), u"Owner");
}

TEST_F(DisplayTest, ResourceUrnsAndNoteOfTheFocusedItem) {
  // Paragraphs may carry markup here, and a comment may hold a paragraph of
  // another vocabulary. (A vocabulary paragraph written with another prefix
  // is named vek:p by the model when it is loaded, so it shows.)
  const std::string doctype = Doctype({
      {"<!ELEMENT vek:comment (vek:p)*>",
       "<!ELEMENT vek:comment (vek:p|v:p)*><!ELEMENT v:p (#PCDATA)>"
       "<!ATTLIST v:p xmlns:v CDATA #FIXED \"urn:other\">"},
      {"<!ELEMENT vek:p (#PCDATA)>",
       "<!ELEMENT vek:p (#PCDATA|vek:em)*><!ELEMENT vek:em (#PCDATA)>"},
      {"<!ELEMENT vek:resource EMPTY>",
       "<!ELEMENT vek:resource EMPTY><!ATTLIST vek:resource xlink:title CDATA #IMPLIED>"},
  });
  const std::string item =
      "<vek:item><vek:caption>First</vek:caption><vek:comment>"
      "<vek:p>one &amp; &lt;two&gt;</vek:p><v:p>other vocabulary</v:p><vek:p>three "
      "<vek:em>four</vek:em></vek:p>"
      "</vek:comment><vek:resourceMap>"
      "<vek:resource xlink:href=\"urn:cts:caesar:1\"/><vek:resource xlink:href=\"\"/>"
      "<vek:resource xlink:href=\"urn:cts:caesar:2\" xlink:title=\"t\"/>"
      "</vek:resourceMap></vek:item>";
  // The DTD requires xlink:href; a resource without one is checked below
  // through the model.
  const std::string file = Write("notes.xml", Document("Notes", item + Item("Second"), doctype));
  ASSERT_TRUE(display->OpenUrl(Uri(file))) << (errors.empty() ? -1 : errors[0]);
  int focusChanges = 0;
  TVekStructureFocus passed;
  display->OnFocusChanged = [&](TStructDispFrame& sender, const TVekStructureFocus& focus) {
    EXPECT_EQ(&sender, display.get());
    ++focusChanges;
    passed = focus;
  };
  EXPECT_EQ(display->NoteHtml(), u"");
  EXPECT_EQ(display->ResourceUrns().Count(), 0);

  FocusFirstItem();
  EXPECT_EQ(focusChanges, 1);
  EXPECT_EQ(Utf8(display->NoteHtml()),
            "<p>one &amp; &lt;two&gt;</p><p>three <vek:em>four</vek:em></p>");
  // The event carries the same answers, built once.
  EXPECT_EQ(passed.NoteHtml, display->NoteHtml());
  EXPECT_EQ(passed.ResourceUrns,
            (std::vector<std::u16string>{u"urn:cts:caesar:1", u"", u"urn:cts:caesar:2"}));
  EXPECT_TRUE(passed.HasDocument);
  EXPECT_EQ(passed, display->Focus());
  TdomWideStringList& urns = display->ResourceUrns();
  ASSERT_EQ(urns.Count(), 3);
  EXPECT_EQ(urns.Get(0), u"urn:cts:caesar:1");
  EXPECT_EQ(urns.Get(1), u"");
  EXPECT_EQ(urns.Get(2), u"urn:cts:caesar:2");

  // A resource without the attribute adds nothing.
  TdomElement* map = vekChild(display->FocusedElement(), u"resourceMap");
  vekChild(map, u"resource")->removeAttributeNS(std::u16string(XLINK_NAMESPACE), u"href");
  display->PageControl()->OnFocusChanged(*display->PageControl(), 0);
  ASSERT_EQ(urns.Count(), 2);
  EXPECT_EQ(urns.Get(0), u"");

  // Focus changes of another page than the active one are not passed on.
  ASSERT_TRUE(display->OpenUrl(Uri(file)));
  const int before = focusChanges;
  display->PageControl()->OnFocusChanged(*display->PageControl(), 0);
  EXPECT_EQ(focusChanges, before);
  EXPECT_EQ(display->ResourceUrns().Count(), 0);  // the new page has no focus
  EXPECT_EQ(display->NoteHtml(), u"");
}

TEST_F(DisplayTest, FrameShowsTheDocumentAndToggles) {
  display->resize(400, 500);
  display->show();
  const std::string file = WriteDocument("shown.xml", "Shown");
  display->UrlField()->setText(QString::fromStdString(Uri(file)));
  display->UrlFieldEnter();
  ASSERT_EQ(Pages().PageCount(), 1);
  EXPECT_EQ(activePageChanges, 1);
  auto* view = Pages().Tree(0)->TreeView();
  ASSERT_EQ(view->model()->rowCount(), 2);
  EXPECT_EQ(view->model()->index(0, 0).data().toString(), "Shown 1");
  EXPECT_TRUE(view->isVisible());

  display->UpdateActions();
  QAction* edit = display->Action("ToggleEdit");
  ASSERT_TRUE(edit->isEnabled());
  edit->trigger();
  EXPECT_TRUE(display->EditToolBar()->isVisible());
  EXPECT_TRUE(edit->isChecked());

  // Edit, then save through the tool bar's action.
  FocusFirstItem();
  display->UpdateActions();
  ASSERT_TRUE(display->Action("DownAction")->isEnabled());
  display->Action("DownAction")->trigger();
  EXPECT_EQ(view->model()->index(0, 0).data().toString(), "Shown 2");
  display->UpdateActions();
  ASSERT_TRUE(display->Action("StructureSave")->isEnabled());
  display->Action("StructureSave")->trigger();
  EXPECT_FALSE(Pages().Modified(0));
  EXPECT_EQ(ReadFile(file), Pages().GetXml(0));
  EXPECT_LT(ReadFile(file).find("Shown 2"), ReadFile(file).find("Shown 1"));
  EXPECT_TRUE(messages.Errors.empty());

  // Undo goes back to the saved text's predecessor, which is modified again.
  display->UpdateActions();
  ASSERT_TRUE(display->Action("UndoAction")->isEnabled());
  display->Action("UndoAction")->trigger();
  EXPECT_EQ(view->model()->index(0, 0).data().toString(), "Shown 1");
  EXPECT_TRUE(Pages().Modified(0));
  EXPECT_EQ(display->Action("UndoAction")->shortcut(), QKeySequence::fromString("Ctrl+Z"));
  EXPECT_TRUE(
      display->Action("RedoAction")->shortcuts().contains(QKeySequence::fromString("Ctrl+Y")));
}

TEST_F(DisplayTest, ParsedDocumentIsCopiedWithNamespaces) {
  // Parsed without namespace processing, as the XML-to-DOM parser gives it.
  TDomImplementation impl;
  TXmlToDomParser parser;
  parser.SetDOMImpl(&impl);
  TStringStream stream(Document("Plain", Item("Plain 1")));
  TdomDocument* plain = parser.StreamToDocument(&stream);
  ASSERT_TRUE(plain);
  plain->setSystemId(u"file:///corpus/plain.xml");
  ASSERT_TRUE(display->AddParsedDocument(plain));
  EXPECT_EQ(Captions(), std::vector<std::string>{"Plain"});
  EXPECT_EQ(Pages().SystemId(0), u"file:///corpus/plain.xml");
  ASSERT_TRUE(Pages().ActiveTree());
  EXPECT_EQ(Pages().ActiveTree()->Model().ItemCount(), 1);
  EXPECT_FALSE(display->AddParsedDocument(nullptr));
  impl.freeDocument(plain);

  // A copy that breaks a namespace constraint names it; one of another
  // vocabulary says what it is.
  const std::pair<const char*, const char*> refused[] = {
      {"<x:a/>", ""}, {"<a xmlns='urn:other'/>", "not a structure document"}};
  for (const auto& [text, reason] : refused) {
    TStringStream other{std::string(text)};
    TdomDocument* parsed = parser.StreamToDocument(&other);
    ASSERT_TRUE(parsed) << text;
    parsed->setSystemId(u"file:///corpus/other.xml");
    const TVekOpenResult result = display->AddParsedDocument(parsed);
    EXPECT_FALSE(result) << text;
    EXPECT_EQ(result.Detail.substr(0, 25), "file:///corpus/other.xml:") << text;
    EXPECT_NE(result.Detail.find(reason), std::string::npos) << result.Detail;
    EXPECT_EQ(result.Records.empty(), *reason != 0) << text;
    impl.freeDocument(parsed);
  }
  EXPECT_EQ(Pages().PageCount(), 1);
}
