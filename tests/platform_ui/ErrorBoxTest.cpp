#include "common/test_support.h"
#include "platform/AppError.h"
#include "platform/Timer.h"
#include "platform/ui/GuardedCall.h"
#include "platform/ui/MessageBoxes.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using platform::ErrorBoxText;

// The error box adds a closing full stop unless the message already ends in one or in a
// character of lower code; a wrong rule doubles or drops the stop.
TEST(ErrorBoxText, AddsAFullStopOnlyWhereNeeded) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"Range check error", "Range check error."},
      {"Stream write error.", "Stream write error."},
      {"", ""},
      {"Done!", "Done!"},
      {"Cannot open file (x)", "Cannot open file (x)"},
      {"ends in a blank ", "ends in a blank "},
      {"ends in a comma,", "ends in a comma,"},
      {"ends in a minus -", "ends in a minus -"},
      {"ends in a slash /", "ends in a slash /."},
      {"'08/10/14' is not a valid date and time", "'08/10/14' is not a valid date and time."},
      {"quoted \"x\"", "quoted \"x\""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorBoxText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown)) << c.message;
}

// The title comes from the executable's name: no folder, cut at the first full stop, every letter
// after the first in lower case and the first as it stands.
TEST(ApplicationTitle, FollowsTheExecutableName) {
  const struct {
    const char* path;
    const char* title;
  } cases[] = {
      {"/usr/local/bin/orvella", "orvella"},
      {"/opt/ORVELLA.bin", "Orvella"},
      {"/x/My.Tracker.exe", "My"},
      {"relative/oRvElLa", "orvella"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::TitleFromExecutablePath(c.path), c.title) << c.path;
}

// An error that a handler lets out must reach the box with the application's title, and the
// program must go on; a timer whose handler raised keeps ticking.
TEST(DefaultErrorBox, ShowsHandlerErrorsAndTimersKeepRunning) {
  test::BoxRecorder boxes;
  EXPECT_FALSE(platform::RunGuarded([] { throw platform::AppError("Range check error"); }));
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].kind, platform::BoxKind::Error);
  EXPECT_EQ(boxes.Seen()[0].caption, platform::ApplicationTitle());
  EXPECT_EQ(boxes.Seen()[0].text, "Range check error.");

  platform::Timer timer;
  int ticks = 0;
  timer.SetInterval(1);
  timer.SetOnTimer([&] {
    ++ticks;
    throw platform::AppError("tick failed");
  });
  // Ticks come through the application's event delivery, which shows the error.
  QTimer stop;
  QEventLoop loop;
  QObject::connect(&stop, &QTimer::timeout, &loop, [&] {
    if (ticks >= 3)
      loop.quit();
  });
  stop.start(1);
  loop.exec();
  EXPECT_GE(ticks, 3);
  EXPECT_TRUE(timer.IsTicking());
  EXPECT_EQ(boxes.Seen().back().text, "tick failed.");
}

} // namespace
