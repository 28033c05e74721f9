// The main of every GUI test runner: widgets run on the offscreen platform, so no test needs a
// display; the application object is the program's own, so errors that handlers let out reach the
// same error box as in the program. A box that a test did not expect is answered at once (Ok or
// Cancel) rather than blocking the run.
#include "common/test_support.h"
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  platform::Application app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  test::BoxRecorder unexpectedBoxes;
  return RUN_ALL_TESTS();
}
