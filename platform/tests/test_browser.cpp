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
