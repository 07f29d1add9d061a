// The addresses the browser is sent to.

#include <gtest/gtest.h>

#include "platform/browser.h"

TEST(BrowserTest, AddressesBecomeUrls) {
  const std::pair<std::u16string, std::string> cases[] = {
      {u"/p/templates/1st.html", "file:///p/templates/1st.html"},
      {u"/p/a b/\u00e9.html", "file:///p/a%20b/%C3%A9.html"},
      {u"file:///p/pages/bg1-1.html#s3", "file:///p/pages/bg1-1.html#s3"},
      {u"http://www.example.org/a?b=c", "http://www.example.org/a?b=c"},
  };
  for (const auto& [address, url] : cases) EXPECT_EQ(BrowserUrl(address), url);
}

TEST(BrowserTest, RequestsEachKindOfContentRefuses) {
  const TVekBrowserContent notes = TVekBrowserContent::Notes;
  const TVekBrowserContent pages = TVekBrowserContent::Pages;
  struct Case {
    TVekBrowserContent content;
    const char* url;
    const char* initiator;
    bool refused;
  } cases[] = {
      // A note is the written page alone.
      {notes, "data:text/html;charset=UTF-8,%3Cp%3Ea%3C/p%3E", "", false},
      {notes, "about:blank", "", false},
      {notes, "http://www.example.org/track.png", "data:", true},
      {notes, "file:///etc/passwd", "", true},
      // Pages: local pages reach local files, pages from the network do not.
      {pages, "file:///p/pages/style.css", "file:///p/pages/a.html", false},
      {pages, "file:///p/templates/1st.html", "", false},
      {pages, "http://www.example.org/a.png", "file:///p/pages/a.html", false},
      {pages, "https://www.example.org/b.html", "https://www.example.org", false},
      {pages, "file:///home/u/secret.txt", "https://www.example.org", true},
      {pages, "file:///home/u/secret.txt", "http://127.0.0.1:8080", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BrowserRefuses(c.content, c.url, c.initiator), c.refused)
        << c.url << " " << c.initiator;
  }
}
