// The note page and the help tabs of the secondary display, driven without a
// widget or a browser engine.

#include <gtest/gtest.h>

#include "base/exception.h"
#include "display/cross_reference/comment_display.h"
#include "display/cross_reference/help_display.h"
#include "platform/browser.h"

namespace {

class FakeBrowser : public TVekBrowser {
 public:
  bool Document = true;
  std::vector<std::u16string> Navigated;
  std::vector<std::u16string> Written;
  void Navigate(const std::u16string& address) override { Navigated.push_back(address); }
  bool HasDocument() const override { return Document; }
  void WriteDocument(const std::u16string& page) override { Written.push_back(page); }
};

const std::u16string kFrame =
    u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
    u"\"http://www.w3.org/TR/html4/strict.dtd\"><html><head><meta http-equiv=\"Content-Type\" "
    u"content=\"text/html; charset=UTF-8\"><title></title></head>";

TEST(CommentDisplayTest, NotePageIsOneCompletePage) {
  EXPECT_EQ(BuildNotePage(u"", u"Lucida Sans Unicode"),
            kFrame + u"<body style=\"font-family:'Lucida Sans Unicode'\" ></body></html>");
  const std::u16string markup = u"<p>Gallia <i>est</i> &amp; \u03b1</p>";
  EXPECT_EQ(
      BuildNotePage(markup + u"<p><script>x()</script></p>", u"Junicode"),
      kFrame + u"<body style=\"font-family:'Junicode'\" >" + markup + u"<p></p></body></html>");
}

// The markup a note is meant to carry stays; every other element goes with
// its content before the page is written, whatever the browser would do.
TEST(CommentDisplayTest, NoteMarkupKeepsTheNoteElementsAndDropsTheRest) {
  const struct {
    std::u16string_view In, Out;
  } cases[] = {
      {u"<p>a <em>b</em> <strong>c</strong> <b>d</b> <i>e</i> <u>f</u></p>",
       u"<p>a <em>b</em> <strong>c</strong> <b>d</b> <i>e</i> <u>f</u></p>"},
      {u"<p>H<sub>2</sub>O, x<sup>2</sup><br/>next<br></br>line</p>",
       u"<p>H<sub>2</sub>O, x<sup>2</sup><br>next<br>line</p>"},
      // Prefixes go, names are written anew, attributes too but the language.
      {u"<p><vek:em>x</vek:em><h:SPAN xml:lang=\"grc\" style=\"background:url(x)\" "
       u"onclick=\"f()\">\u03b1</h:SPAN></p>",
       u"<p><em>x</em><span lang=\"grc\">\u03b1</span></p>"},
      {u"<p>see <a href=\"http://example.org/\">the <em>page</em></a>.</p>",
       u"<p>see the <em>page</em>.</p>"},
      {u"<p>a<iframe src=\"data:text/html,x\">in <em>frame</em></iframe>b</p>", u"<p>ab</p>"},
      {u"<p>a<form action=\"/\"><input name=\"q\"/><button>go</button></form><object "
       u"data=\"x.swf\"/><img src=\"x\"/><style>p{}</style><script>x()</script>b</p>",
       u"<p>ab</p>"},
      // Comments, processing instructions and sections: only the section's text.
      {u"<p>a<!-- <iframe> -->b<?pi x?><![CDATA[<iframe>&]]></p>", u"<p>ab&lt;iframe&gt;&amp;</p>"},
      // A '>' inside a quoted value does not end the tag.
      {u"<p><span title=\"a>b\">x</span><iframe title='>'>y</iframe></p>",
       u"<p><span>x</span></p>"},
      // Text stays escaped; a stray ampersand is escaped; cut-short markup is closed.
      {u"<p>&lt;script&gt; &amp; &#x3b1; & x</p>", u"<p>&lt;script&gt; &amp; &#x3b1; &amp; x</p>"},
      {u"<p><em>open", u"<p><em>open</em></p>"},
      {u"<p><object>open", u"<p></p>"},
      {u"</em>a</p>", u"a"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(VekNoteMarkup(c.In), c.Out) << std::string(c.In.begin(), c.In.end());
}

TEST(CommentDisplayTest, ShowNoteWritesTheDocument) {
  FakeBrowser browser;
  TVekCommentDisplay note(&browser);
  note.SetDefaultFile("/p/templates/empty.html");
  EXPECT_TRUE(note.ShowNote(u"<p>a</p>", u"F"));
  EXPECT_TRUE(browser.Navigated.empty());
  ASSERT_EQ(browser.Written.size(), 1u);
  EXPECT_EQ(browser.Written[0], note.Page());

  // Without a document the default file is loaded first, and nothing is shown yet.
  FakeBrowser fresh;
  fresh.Document = false;
  TVekCommentDisplay first(&fresh);
  first.SetDefaultFile("/p/templates/empty.html");
  EXPECT_TRUE(first.ShowNote(u"<p>a</p>", u"F"));
  EXPECT_EQ(fresh.Navigated, std::vector<std::u16string>{u"file:///p/templates/empty.html"});
  EXPECT_TRUE(fresh.Written.empty());
}

TEST(HelpDisplayTest, TabsFollowTheHelpFiles) {
  FakeBrowser browser;
  TVekHelpDisplay help(&browser);
  help.RefreshHelp();  // nothing to show yet
  EXPECT_TRUE(browser.Navigated.empty());

  help.AddHelpFile("/p/help/index.html", u"Getting Started");
  help.AddHelpFile("/p/help/a b.html",
                   u"\u0395\u03c0\u03b9\u03c3\u03ba\u03cc\u03c0\u03b7\u03c3\u03b7");
  help.RefreshHelp();
  EXPECT_EQ(
      help.Tabs().Captions(),
      (std::vector<std::u16string>{
          u"Getting Started", u"\u0395\u03c0\u03b9\u03c3\u03ba\u03cc\u03c0\u03b7\u03c3\u03b7"}));
  EXPECT_EQ(browser.Navigated, std::vector<std::u16string>{u"file:///p/help/index.html"});

  EXPECT_TRUE(help.ShowHelpFile(1));
  EXPECT_EQ(help.Tabs().TabIndex(), 1);
  EXPECT_EQ(browser.Navigated.back(), u"file:///p/help/a%20b.html");
  EXPECT_EQ(help.ShownFile(), "/p/help/a b.html");

  // Beyond the last entry: false, and nothing changes.
  EXPECT_FALSE(help.ShowHelpFile(2));
  EXPECT_FALSE(help.ShowHelpFile(-1));
  EXPECT_EQ(help.Tabs().TabIndex(), 1);
  EXPECT_EQ(browser.Navigated.size(), 2u);

  help.TabChange(0);
  EXPECT_EQ(help.ShownFile(), "/p/help/index.html");
}

TEST(HelpDisplayTest, FileInfoListChecksIndexes) {
  TVekHelpFileInfoList list;
  list.Add({"b", u"B"});
  list.Insert(0, {"a", u"A"});
  EXPECT_EQ(list.Items(0).FileName, "a");
  list.Delete(0);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_THROW(list.Items(1), EStringListError);
  EXPECT_THROW(list.Insert(3, {}), EStringListError);
}

}  // namespace
