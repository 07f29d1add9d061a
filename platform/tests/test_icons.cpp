// The button pictures are compiled in and render at tool bar size.

#include <gtest/gtest.h>

#include <QFile>
#include <QPixmap>

#include "platform/icons.h"
#include "tests/support/test_app.h"

TEST(IconsTest, EveryPictureRenders) {
  vek_test::App();
  for (const char* name :
       {"open",     "close",    "stop",    "show-structure", "show-info", "edit-info", "new",
        "save",     "save-all", "save-as", "edit",           "edit-note", "move-up",   "move-down",
        "pull-out", "indent",   "add",     "delete",         "close-all", "undo",      "redo",
        "find",     "cites"}) {
    const QIcon icon = VekIcon(name);
    ASSERT_FALSE(icon.isNull()) << name;
    const QImage image = icon.pixmap(16, 16).toImage();
    ASSERT_FALSE(image.isNull()) << name;
    // Something is drawn: not every pixel is transparent.
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y) {
      for (int x = 0; x < image.width() && !drawn; ++x) drawn = qAlpha(image.pixel(x, y)) > 0;
    }
    EXPECT_TRUE(drawn) << name;
  }
  EXPECT_TRUE(VekIcon("no-such-picture").isNull());
}
