#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "importer/tei_edition.h"
#include "unicode/codecs.h"

namespace fs = std::filesystem;

namespace {

// A TEI document with the given CTS patterns (none when empty) and body.
std::string tei(const std::string& patterns, const std::string& body,
                const std::string& otherDecls = "") {
  std::string header = "<teiHeader><encodingDesc>";
  if (!patterns.empty()) header += "<refsDecl n=\"CTS\">" + patterns + "</refsDecl>";
  header += otherDecls + "</encodingDesc></teiHeader>";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">" +
         header + "<text><body>" + body + "</body></text></TEI>\n";
}

std::string pattern(const std::string& name, int levels, const std::string& xpath) {
  std::string match;
  for (int i = 0; i < levels; ++i) match += i ? ".(\\w+)" : "(\\w+)";
  return "<cRefPattern n=\"" + name + "\" matchPattern=\"" + match +
         "\" replacementPattern=\"#xpath(" + xpath + ")\"><p>x</p></cRefPattern>";
}

const std::string kDivs = "/tei:TEI/tei:text/tei:body/tei:div/tei:div[@n='$1']";

class TeiEditionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("tei_edition_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path write(const std::string& text, const std::string& name = "ed.xml") {
    fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  TTeiEdition read(const std::string& text, TTeiReadOptions options = {}) {
    if (options.PagePrefix.empty()) options.PagePrefix = "g.w.ed";
    return ReadTeiEdition(write(text), options);
  }

  fs::path dir;
};

void flatten(const std::vector<TTeiPassage>& passages, std::vector<const TTeiPassage*>& out) {
  for (const TTeiPassage& p : passages) {
    out.push_back(&p);
    flatten(p.Children, out);
  }
}
std::string references(const TTeiEdition& e) {
  std::vector<const TTeiPassage*> all;
  flatten(e.Passages, all);
  std::string s;
  for (const TTeiPassage* p : all) {
    if (!s.empty()) s += ' ';
    s += WideToUTF8(p->Reference);
  }
  return s;
}
std::string problems(const TTeiEdition& e) {
  std::string s;
  for (const std::string& p : e.Problems) s += p + "\n";
  return s;
}
const TTeiPage* pageOf(const TTeiEdition& e, const std::string& file) {
  for (const TTeiPage& p : e.Pages)
    if (p.FileName == file) return &p;
  return nullptr;
}

const std::string kCaesar =
    tei(pattern("section", 3, kDivs + "/tei:div[@n='$2']/tei:div[@n='$3']") +
            pattern("chapter", 2, kDivs + "/tei:div[@n='$2']") + pattern("book", 1, kDivs),
        R"(<div type="edition" xml:lang="lat">
  <div n="1" subtype="book"><head>COMMENTARIUS   PRIMUS</head>
    <div n="1"><div n="1"><p>Gallia est omnis divisa in partes tres, quarum unam incolunt Belgae, aliam Aquitani.</p></div>
      <div n="2"><p>Hi omnes lingua differunt.</p></div></div>
    <div n="2"><div n="1"><p>Apud Helvetios longe nobilissimus fuit et ditissimus Orgetorix qui regni cupiditate inductus coniurationem fecit</p></div></div>
  </div>
  <div n="2" subtype="book"><div n="1"><div n="1"><p>Eo anno</p></div></div></div>
</div>)");

TEST_F(TeiEditionTest, ReadsNestedDivisionsLevelByLevel) {
  TTeiEdition e = read(kCaesar);
  ASSERT_TRUE(e.Usable) << problems(e);
  EXPECT_EQ(problems(e), "");
  ASSERT_EQ(e.Levels.size(), 3u);
  EXPECT_EQ(e.Levels[0].Name, u"book");
  EXPECT_EQ(e.Levels[2].Name, u"section");
  EXPECT_EQ(e.Language, u"lat");
  EXPECT_EQ(references(e), "1 1.1 1.1.1 1.1.2 1.2 1.2.1 2 2.1 2.1.1");

  const TTeiPassage& book = e.Passages[0];
  EXPECT_EQ(book.Heading, u"COMMENTARIUS PRIMUS");
  const TTeiPassage& section = book.Children[0].Children[0];
  EXPECT_EQ(section.Heading, u"Gallia est omnis divisa in partes tres…");
  EXPECT_EQ(book.Children[0].Children[1].Heading, u"Hi omnes lingua differunt.");
  // No clause ends late enough: cut at a word.
  EXPECT_EQ(book.Children[1].Children[0].Heading,
            u"Apud Helvetios longe nobilissimus fuit et ditissimus…");
  EXPECT_EQ(section.Anchor, "1.1.1");
  EXPECT_EQ(section.PageFile, "g.w.ed.1.html");

  ASSERT_EQ(e.Pages.size(), 2u);
  EXPECT_EQ(e.Pages[1].FileName, "g.w.ed.2.html");
  EXPECT_EQ(e.Pages[1].Unit, u"2");
  const std::string& html = e.Pages[0].Html;
  EXPECT_NE(html.find("<link rel=\"stylesheet\" href=\"tei.css\">"), std::string::npos);
  EXPECT_NE(html.find("<div id=\"1.1.1\" class=\"div\">"), std::string::npos);
  EXPECT_NE(html.find("Hi omnes lingua differunt."), std::string::npos);
  EXPECT_EQ(html.find("Eo anno"), std::string::npos);  // on the next page
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("http"), std::string::npos);
}

TEST_F(TeiEditionTest, PatternsRepositoriesWrite) {
  struct TCase {
    const char* Name;
    std::string Patterns;
    std::string Body;
    const char* References;
  };
  const TCase cases[] = {
      {"lines anywhere below a poem",
       pattern("line", 2, kDivs + "//tei:l[@n='$2']") + pattern("poem", 1, kDivs),
       R"(<div type="edition"><div n="1"><head>I</head><sp><speaker>M</speaker><l n="1">a</l><l n="2">b</l></sp>
          <lg><l n="3">c</l></lg></div><div n="2"><l n="1">d</l></div></div>)",
       "1 1.1 1.2 1.3 2 2.1"},
      {"segments below a chapter",
       pattern("section", 2, kDivs + "//tei:seg[@n='$2']") + pattern("chapter", 1, kDivs),
       R"(<div type="edition"><div n="1"><p><seg n="1">a</seg> <seg n="2">b</seg></p></div></div>)",
       "1 1.1 1.2"},
      {"a paragraph or a line",
       pattern("line", 1,
               "/tei:TEI/tei:text/tei:body/tei:div/tei:div/*[self::tei:p or self::tei:l][@n='$1']"),
       R"(<div type="edition"><div><head>H</head><p n="pr">x</p><l n="1">a</l><l n="2">b</l><lg n="9"/></div></div>)",
       "pr 1 2"},
      {"a translation cut into sections of lines",
       pattern("card", 2, kDivs + "/tei:div[@n='$2']") + pattern("book", 1, kDivs),
       R"(<div type="translation"><div n="1"><div n="1"><l n="1">What makes</l><l n="2">the cornfield</l></div>
          <div n="43"><l n="43">In early</l></div></div></div>)",
       "1 1.1 1.43"},
      {"a level that does not continue the pattern above",
       pattern("line", 2, "/tei:TEI/tei:text/tei:body//tei:div[@n='$1']/tei:l[@n='$2']") +
           pattern("poem", 1, kDivs),
       R"(<div><div n="1"><l n="1">a</l><l n="2">b</l></div><div n="2"><l n="1">c</l></div></div>)",
       "1 1.1 1.2 2 2.1"},
      {"three levels, none continuing the pattern above",
       pattern("line", 3, "/tei:TEI/tei:text//tei:div[@n='$1']/tei:div[@n='$2']/tei:l[@n='$3']") +
           pattern("chapter", 2, "/tei:TEI/tei:text/tei:body//tei:div[@n='$1']/tei:div[@n='$2']") +
           pattern("book", 1, kDivs),
       R"(<div><div n="1"><div n="1"><l n="1"/><l n="2"/></div></div>
          <div n="2"><div n="1"><l n="1"/></div></div></div>)",
       "1 1.1 1.1.1 1.1.2 2 2.1 2.1.1"},
      {"a declared tei prefix and double quotes",
       "<cRefPattern xmlns:t=\"http://www.tei-c.org/ns/1.0\" n=\"book\" matchPattern=\"(\\w+)\" "
       "replacementPattern='#xpath(/t:TEI/t:text/t:body/t:div/t:div[@n=\"$1\"])'/>",
       R"(<div><div n="a"/><div n="b"/></div>)", "a b"},
  };
  for (const TCase& c : cases) {
    TTeiEdition e = read(tei(c.Patterns, c.Body));
    EXPECT_TRUE(e.Usable) << c.Name << "\n" << problems(e);
    EXPECT_EQ(references(e), c.References) << c.Name;
  }
}

// The licence comes with the edition's one read, as the header alone gives it.
TEST_F(TeiEditionTest, TheLicenceIsReadWithTheEdition) {
  const std::string body = "<div type=\"edition\"><div n=\"1\"><p>a</p></div></div>";
  const struct {
    std::string availability;
    std::u16string text;
    bool free;
  } cases[] = {
      {"<licence target=\"https://creativecommons.org/licenses/by-sa/4.0/\">CC  BY-SA</licence>",
       u"CC BY-SA (https://creativecommons.org/licenses/by-sa/4.0/)", true},
      {"<p>Rights &amp; permissions: none</p>", u"Rights & permissions: none", false},
      {"", u"", false},
  };
  for (const auto& c : cases) {
    std::string text = tei(pattern("section", 1, kDivs), body);
    text.replace(text.find("<teiHeader>"), 11,
                 "<teiHeader><fileDesc><publicationStmt><availability>" + c.availability +
                     "</availability></publicationStmt></fileDesc>");
    const TTeiEdition e = read(text);
    ASSERT_TRUE(e.Usable) << problems(e);
    EXPECT_EQ(e.Licence.Text, c.text) << c.availability;
    EXPECT_EQ(e.Licence.Free, c.free) << c.availability;
    const TTeiLicence header = ReadTeiLicence(dir / "ed.xml", 1 << 20);
    EXPECT_EQ(header.Text, e.Licence.Text) << c.availability;
    EXPECT_EQ(header.Free, e.Licence.Free) << c.availability;
  }
}

TEST_F(TeiEditionTest, LinesCarryTheirNumbersOnTheirPage) {
  TTeiEdition e = read(
      tei(pattern("card", 2, kDivs + "/tei:div[@n='$2']") + pattern("book", 1, kDivs),
          R"(<div type="translation" xml:lang="eng"><div n="1"><div n="43"><l n="43">In early</l>
                              <l n="44">spring</l></div></div></div>)"));
  ASSERT_TRUE(e.Usable) << problems(e);
  const std::string& html = e.Pages.at(0).Html;
  EXPECT_NE(html.find("<div id=\"1.43\" class=\"div\">"), std::string::npos) << html;
  EXPECT_NE(html.find("<div class=\"l\"><span class=\"ln\">44</span> spring</div>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<html lang=\"eng\">"), std::string::npos);
}

TEST_F(TeiEditionTest, WithoutACtsSchemeUsesDivisionsOnlyWhenUnambiguous) {
  const std::string refStates =
      "<refsDecl><refState unit=\"book\"/><refState unit=\"poem\"/></refsDecl>";
  const std::string nested =
      R"(<div type="edition"><div n="1"><div n="1"><p>a</p></div><div n="2"/></div>
      <div n="2"><div n="1"/></div></div>)";
  TTeiEdition byRefState = read(tei("", nested, refStates));
  ASSERT_TRUE(byRefState.Usable) << problems(byRefState);
  EXPECT_EQ(references(byRefState), "1 1.1 1.2 2 2.1");
  ASSERT_EQ(byRefState.Levels.size(), 2u);
  EXPECT_EQ(byRefState.Levels[1].Name, u"poem");

  TTeiEdition byDivs = read(tei("", nested));
  ASSERT_TRUE(byDivs.Usable) << problems(byDivs);
  EXPECT_EQ(references(byDivs), "1 1.1 1.2 2 2.1");

  struct TCase {
    const char* Name;
    std::string Text;
    const char* Problem;
  };
  std::vector<TCase> refused = {
      {"no scheme at all", tei("", "<p>prose</p>"), "no citation scheme"},
      {"refState deeper than the divisions",
       tei("", nested,
           "<refsDecl><refState unit=\"a\"/><refState unit=\"b\"/><refState "
           "unit=\"c\"/></refsDecl>"),
       "names 3 levels, but the numbered divisions nest only 2 deep"},
      {"uneven nesting", tei("", R"(<div n="1"><div n="1"/></div><div n="2"/>)"),
       "do not nest evenly at level 2"},
      {"unnumbered beside numbered", tei("", R"(<div n="1"/><div><p/></div>)"),
       "divisions without a number stand beside numbered ones"},
      {"an older document", "<TEI.2><text><body><div1 n=\"1\"/></body></text></TEI.2>",
       "the root element is TEI.2"},
  };
  std::string deep;
  for (int i = 0; i < 40; ++i) deep += "<div n=\"1\">";
  for (int i = 0; i < 40; ++i) deep += "</div>";
  refused.push_back({"divisions nested deeper than any scheme", tei("", deep),
                     "the numbered divisions nest more than 32 levels deep"});
  for (const TCase& c : refused) {
    TTeiEdition e = read(c.Text);
    EXPECT_FALSE(e.Usable) << c.Name;
    EXPECT_NE(problems(e).find(c.Problem), std::string::npos) << c.Name << "\n" << problems(e);
    EXPECT_TRUE(e.Passages.empty() && e.Pages.empty() && e.Levels.empty()) << c.Name;
  }
}

TEST_F(TeiEditionTest, RefusesWhatItCannotReadWithAReportLine) {
  const fs::path broken = write("<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\n<text>\n</TEI>\n");
  TTeiEdition e = ReadTeiEdition(broken, {});
  EXPECT_FALSE(e.Usable);
  ASSERT_FALSE(e.Problems.empty());
  EXPECT_TRUE(std::regex_search(e.Problems[0], std::regex("^" + broken.string() + ":3:[0-9]+: .+")))
      << problems(e);

  TTeiReadOptions small;
  small.MaxFileBytes = 100;
  TTeiEdition big = ReadTeiEdition(write(kCaesar), small);
  EXPECT_FALSE(big.Usable);
  EXPECT_NE(problems(big).find("more than the 100 an edition may have"), std::string::npos);

  TTeiEdition missing = ReadTeiEdition(dir / "none.xml", {});
  EXPECT_FALSE(missing.Usable);
  EXPECT_NE(problems(missing).find("none.xml: the file cannot be found"), std::string::npos);

  TTeiReadOptions cancel;
  cancel.Cancelled = [] { return true; };
  TTeiEdition cancelled = ReadTeiEdition(write(kCaesar), cancel);
  EXPECT_FALSE(cancelled.Usable);
  EXPECT_TRUE(cancelled.Pages.empty());
  int polls = 0;
  cancel.Cancelled = [&polls] { return ++polls > 3; };
  TTeiEdition late = ReadTeiEdition(write(kCaesar), cancel);
  EXPECT_FALSE(late.Usable);
  EXPECT_TRUE(late.Pages.empty() && late.Passages.empty());
}

TEST_F(TeiEditionTest, PatternsTheSubsetCannotEvaluateAreReported) {
  struct TCase {
    std::string Patterns;
    const char* Problem;
  };
  const TCase cases[] = {
      {pattern("book", 1, "/tei:TEI/tei:text/tei:body/tei:div/tei:div[@n='$1'][last()]"),
       "cannot be evaluated: cannot evaluate "
       "\"/tei:TEI/tei:text/tei:body/tei:div/tei:div[@n][last()]\" "
       "at position 47: the function \"last()\" is not supported"},
      {pattern("book", 1, "/tei:TEI/tei:text/tei:body/tei:div/tei:div[@n='$1']/ancestor::tei:div"),
       "is not in the last step"},
      {pattern("book", 1, "/tei:TEI/tei:text/tei:body/tei:div/tei:div[position()='$1']"),
       "is not compared with an attribute"},
      {pattern("book", 1, "/tei:TEI/tei:text/tei:body/tei:div[@n='$1']/tei:div"),
       "is not in the last step"},
      {pattern("book", 1, "//tei:div"), "does not contain $1"},
      {"<cRefPattern n=\"book\" matchPattern=\"(\\w+)\" "
       "replacementPattern=\"//tei:div[@n='$1']\"/>",
       "is not of the form #xpath(...)"},
      {pattern("line", 2, kDivs + "/tei:l[@n='$2']"), "no pattern for level 1"},
      {pattern("book", 1, "/tei:TEI/tei:div[@n='$1']"), "finds no passages at level 1"},
  };
  for (const TCase& c : cases) {
    TTeiEdition e = read(tei(c.Patterns, R"(<div><div n="1"><l n="1"/></div></div>)"));
    EXPECT_FALSE(e.Usable) << c.Problem;
    EXPECT_NE(problems(e).find(c.Problem), std::string::npos) << c.Problem << "\n" << problems(e);
  }
}

TEST_F(TeiEditionTest, DuplicateAndEmptyReferencesAreReportedAndLeftOut) {
  TTeiEdition e =
      read(tei(pattern("line", 2, kDivs + "//tei:l[@n='$2']") + pattern("poem", 1, kDivs),
               R"(<div><div n="1"><l n="1">a</l><l n="1">again</l><l n=" ">b</l><l n="2">c</l></div>
                              <div n="1"><l n="9"/></div><div n=""/></div>)"));
  ASSERT_TRUE(e.Usable) << problems(e);
  EXPECT_EQ(references(e), "1 1.1 1.2");
  const std::string p = problems(e);
  EXPECT_NE(p.find("the reference 1.1 is given twice"), std::string::npos) << p;
  EXPECT_NE(p.find("the reference 1 is given twice"), std::string::npos) << p;
  EXPECT_NE(p.find("a passage in 1 has an empty reference"), std::string::npos) << p;
  EXPECT_NE(p.find("a passage at the top level has an empty reference"), std::string::npos) << p;

  // A reference quoted in a report line keeps it one line.
  TTeiEdition twice =
      read(tei(pattern("poem", 1, kDivs), "<div><div n=\"a&#10;b\"/><div n=\"a&#10;b\"/></div>"));
  ASSERT_EQ(twice.Passages.size(), 1u);
  EXPECT_EQ(twice.Passages[0].Reference, u"a\nb");
  ASSERT_EQ(twice.Problems.size(), 1u);
  EXPECT_EQ(twice.Problems[0].find('\n'), std::string::npos) << twice.Problems[0];
}

TEST_F(TeiEditionTest, HostileReferencesGiveSafeNamesAndIds) {
  const char* hostile[] = {"a&quot;b",  "&lt;x&gt;", "..",        "../../etc", "a/b",
                           "two words", "Ελλάς",     "it&apos;s", "a_b",       "a_5f_b"};
  std::string body = "<div>";
  for (const char* n : hostile)
    body += std::string("<div n=\"") + n + "\"><l n=\"" + n + "\">&lt;b&gt; &amp; \"q\"</l></div>";
  body += "</div>";
  TTeiEdition e =
      read(tei(pattern("line", 2, kDivs + "//tei:l[@n='$2']") + pattern("poem", 1, kDivs), body));
  ASSERT_TRUE(e.Usable) << problems(e);
  ASSERT_EQ(e.Pages.size(), std::size(hostile));
  EXPECT_EQ(e.Passages[1].Reference, u"<x>");
  std::set<std::string> files, anchors;
  const std::regex safe("[A-Za-z0-9._-]+");
  for (const TTeiPage& page : e.Pages) {
    EXPECT_TRUE(std::regex_match(page.FileName, safe)) << page.FileName;
    EXPECT_EQ(fs::path(page.FileName).filename().string(), page.FileName);
    EXPECT_TRUE(page.FileName.starts_with("g.w.ed.") && page.FileName.ends_with(".html"));
    files.insert(page.FileName);
    EXPECT_EQ(page.Html.find("<x>"), std::string::npos);
    EXPECT_EQ(page.Html.find("<b>"), std::string::npos);
    EXPECT_NE(page.Html.find("&lt;b&gt; &amp; &quot;q&quot;"), std::string::npos) << page.Html;
  }
  std::vector<const TTeiPassage*> all;
  flatten(e.Passages, all);
  for (const TTeiPassage* p : all) {
    EXPECT_TRUE(std::regex_match(p->Anchor, safe)) << p->Anchor;
    EXPECT_TRUE(anchors.insert(p->Anchor).second) << p->Anchor;
    const TTeiPage* page = pageOf(e, p->PageFile);
    ASSERT_TRUE(page);
    EXPECT_NE(page->Html.find("id=\"" + p->Anchor + "\""), std::string::npos);
  }
  EXPECT_EQ(files.size(), std::size(hostile));
  // Each second level was found with its parent's reference, quotes and all.
  EXPECT_EQ(all.size(), 2 * std::size(hostile));

  TTeiReadOptions options;
  options.PagePrefix = "../x";
  options.StylesheetHref = "a\"b.css";
  TTeiEdition prefixed = ReadTeiEdition(write(kCaesar), options);
  ASSERT_TRUE(prefixed.Usable);
  EXPECT_TRUE(std::regex_match(prefixed.Pages[0].FileName, safe)) << prefixed.Pages[0].FileName;
  EXPECT_NE(prefixed.Pages[0].Html.find("href=\"a&quot;b.css\""), std::string::npos);
}

TEST_F(TeiEditionTest, RendersTheTeiVocabulary) {
  TTeiEdition e = read(tei(
      pattern("book", 1, kDivs),
      R"(<div><div n="1"><head>Head</head><p>A<note>First <hi rend="italic">note</hi><note>inner</note></note> text<lb/>
 <pb n="12"/><milestone unit="para" n="3"/><foreign xml:lang="grc">λόγος</foreign> <gap/>
 <choice><sic>teh</sic><corr>the</corr></choice> <add>added</add><del>deleted</del>
 <quote>short</quote><quote><l n="5">verse</l></quote><hi rend="bold">b</hi><!-- comment --><?pi x?><name>Caesar</name></p></div></div>)"));
  ASSERT_TRUE(e.Usable) << problems(e);
  const std::string& html = e.Pages.at(0).Html;
  const char* expected[] = {
      "<div class=\"head\">Head</div>",
      "<sup class=\"noteref\"><a id=\"_r1\" href=\"#_n1\">1</a></sup> text<br class=\"lb\">",
      "<span class=\"pb\">12</span>",
      "<span class=\"milestone\" data-unit=\"para\">3</span>",
      "<i class=\"foreign\" lang=\"grc\">λόγος</i>",
      "<span class=\"gap\" title=\"text omitted\">[…]</span>",
      "<span class=\"choice\"><span class=\"sic\">teh</span><span class=\"corr\">the</span></span>",
      "<ins class=\"add\">added</ins><del class=\"del\">deleted</del>",
      "<span class=\"quote\">short</span><div class=\"quote\"><div class=\"l\"><span "
      "class=\"ln\">5</span> "
      "verse</div></div>",
      "<b class=\"hi\">b</b><span class=\"name\">Caesar</span>",
      "<li id=\"_n1\">First <i class=\"hi\">note</i><sup class=\"noteref\"><a id=\"_r2\" "
      "href=\"#_n2\">2</a>"
      "</sup> <a class=\"back\" href=\"#_r1\">↩</a></li>",
      "<li id=\"_n2\">inner <a class=\"back\" href=\"#_r2\">↩</a></li>",
  };
  for (const char* s : expected) EXPECT_NE(html.find(s), std::string::npos) << s << "\n" << html;
  EXPECT_EQ(html.find("comment"), std::string::npos);
  // Notes stay out of headings.
  EXPECT_EQ(e.Passages[0].Heading, u"Head");
  EXPECT_FALSE(TeiPageStylesheet().empty());
}

// Pages escape what markup gives a meaning wherever it stands in a text,
// in and around a block of eight units, and keep the text that is not
// ASCII.
TEST_F(TeiEditionTest, PagesEscapeMarkupWhereverItStands) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"&amp;", "&amp;"}, {"&lt;", "&lt;"}, {"&gt;", "&gt;"}, {"\"", "&quot;"},
      {"'", "&#39;"},     {"\n", "\n"},     {"\t", "\t"},     {"\xc3\xa9", "\xc3\xa9"},
  };
  std::string body = "<div n=\"1\">";
  std::vector<std::string> expected;
  for (const auto& [source, page] : cases)
    for (std::size_t at = 0; at < 18; ++at) {
      const std::string before(at, 'a'), after(20 - at, 'b');
      body += "<p>" + before + source + after + "\xce\xb1</p>";
      expected.push_back(before + page + after + "\xce\xb1");
    }
  const TTeiEdition e =
      read(tei(pattern("book", 1, "/tei:TEI/tei:text/tei:body/tei:div[@n='$1']"), body + "</div>"));
  ASSERT_TRUE(e.Usable);
  ASSERT_EQ(e.Pages.size(), 1u);
  for (const std::string& text : expected)
    EXPECT_NE(e.Pages[0].Html.find("<div class=\"p\">" + text + "</div>"), std::string::npos)
        << text;
}

TEST_F(TeiEditionTest, DeepMarkupNeedsNoRecursion) {
  constexpr int kDepth = 100000;
  std::string body = "<div><div n=\"1\"><p>";
  for (int i = 0; i < kDepth; ++i) body += "<hi>";
  body += "innermost";
  for (int i = 0; i < kDepth; ++i) body += "</hi>";
  body += "</p></div></div>";
  TTeiEdition e = read(tei(pattern("book", 1, kDivs), body));
  ASSERT_TRUE(e.Usable) << problems(e);
  EXPECT_EQ(e.Passages.at(0).Heading, u"innermost");
  EXPECT_NE(e.Pages.at(0).Html.find("<span class=\"hi\">innermost</span>"), std::string::npos);
}

// The real sample beside the repository, when it is there.
TEST(TeiEditionSample, ReadsEveryEditionOfTheSample) {
  const fs::path sample =
      fs::path(VEK_SOURCE_DIR) / ".." / "shared" / "corpora" / "latin-sample" / "data";
  if (!fs::is_directory(sample)) GTEST_SKIP() << "no sample at " << sample;
  int usable = 0, refused = 0;
  for (const auto& entry : fs::recursive_directory_iterator(sample)) {
    const fs::path& file = entry.path();
    if (file.extension() != ".xml" || file.filename() == "__cts__.xml") continue;
    TTeiReadOptions options;
    options.PagePrefix = file.stem().string();
    TTeiEdition e = ReadTeiEdition(file, options);
    const bool older = file.string().find("phi0692") != std::string::npos;
    EXPECT_EQ(e.Usable, !older) << file << "\n" << problems(e);
    if (!e.Usable) {
      ++refused;
      EXPECT_FALSE(e.Problems.empty());
      continue;
    }
    ++usable;
    EXPECT_EQ(problems(e), "") << file;
    EXPECT_EQ(e.Pages.size(), e.Passages.size());
    std::vector<const TTeiPassage*> all;
    flatten(e.Passages, all);
    for (const TTeiPassage* p : all) {
      const TTeiPage* page = pageOf(e, p->PageFile);
      ASSERT_TRUE(page) << p->PageFile;
      const std::string id = "id=\"" + p->Anchor + "\"";
      const std::size_t at = page->Html.find(id);
      EXPECT_NE(at, std::string::npos) << file << " " << p->Anchor;
      EXPECT_EQ(page->Html.find(id, at + 1), std::string::npos) << file << " " << p->Anchor;
    }
    if (file.filename() == "phi0448.phi001.perseus-lat2.xml") {
      const TTeiPassage& s = e.Passages.at(0).Children.at(0).Children.at(0);
      EXPECT_EQ(s.Reference, u"1.1.1");
      EXPECT_EQ(s.Heading, u"Gallia est omnis divisa in partes tres…");
      EXPECT_EQ(all.size(), 2562u);
    }
  }
  EXPECT_EQ(usable, 14);
  EXPECT_EQ(refused, 2);
}

}  // namespace
