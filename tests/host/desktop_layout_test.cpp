#include <gtest/gtest.h>

#include "desktop/session.h"
#include "desktop/window_geometry.h"

using namespace orv;

TEST(MainWindowRect, FollowsTheScreenWithAMinimumSize) {
  struct Case {
    int screenWidth, screenHeight;
    WindowRect expected;
  };
  const Case cases[] = {
      {1920, 1080, {173, 97, 1574, 885}},
      {1280, 720, {80, 30, 1120, 720}},  // height raised to the screen's: y falls back to 30
      {1024, 768, {30, 24, 1120, 720}},  // width raised past the screen: x falls back to 30
      {800, 600, {30, 30, 1120, 720}},
      {2561, 1441, {230, 130, 2100, 1181}},  // odd sizes round down
  };
  for (const auto& c : cases)
    EXPECT_EQ(mainWindowRect(c.screenWidth, c.screenHeight), c.expected) << c.screenWidth << "x" << c.screenHeight;
}

TEST(DesktopSession, TitleAndPageAddress) {
  std::string title = makeSessionTitle(4242, 1700000000123456789);
  EXPECT_EQ(title, "ORV-DESKTOP-4242-1700000000123456789");
  EXPECT_EQ(makePageURL("http://127.0.0.1:5000/", title),
            "http://127.0.0.1:5000/?desktop_session=ORV-DESKTOP-4242-1700000000123456789");
  EXPECT_EQ(makePageURL("http://127.0.0.1:5000/?lang=ar", "T"), "http://127.0.0.1:5000/?lang=ar&desktop_session=T");
}
