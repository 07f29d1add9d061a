// Stored bounds fitted into the available screen.

#include <gtest/gtest.h>

#include "app/window_geometry.h"

TEST(WindowGeometryTest, BoundsAreFittedIntoTheScreen) {
  const QRect screen(0, 0, 1400, 950);
  struct Case {
    QRect stored;
    QRect shown;
  };
  const Case cases[] = {
      {{100, 50, 1200, 850}, {100, 50, 1200, 850}},     // fits: unchanged
      {{100, 50, 2400, 1700}, {0, 0, 1400, 950}},       // saved at twice the scale
      {{900, 700, 800, 600}, {600, 350, 800, 600}},     // hangs over the right and bottom
      {{-300, -40, 640, 480}, {0, 0, 640, 480}},        // above and left of the screen
      {{3000, 2000, 400, 300}, {1000, 650, 400, 300}},  // on a screen that is gone
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VekFitIntoScreen(c.stored, screen), c.shown) << c.stored.x() << "," << c.stored.y();
  }
  // A second screen to the right keeps its own origin.
  EXPECT_EQ(VekFitIntoScreen({1500, 10, 2000, 500}, {1400, 0, 1920, 1080}),
            QRect(1400, 10, 1920, 500));
  EXPECT_EQ(VekFitIntoScreen({10, 10, 50, 50}, QRect()), QRect(10, 10, 50, 50));
}
