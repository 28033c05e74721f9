#include "platform/ui/Application.h"

#include "platform/ui/GuardedCall.h"

#include <csignal>

namespace platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  // A write beyond the file-size limit (SIGXFSZ) or into a pipe whose reader has gone (SIGPIPE)
  // would end the program, and every point in memory with it. Ignored, such a write fails with
  // its error (EFBIG, EPIPE) and the save shows it like any other. This is the program's
  // start-up: main and every GUI test runner construct this object, so the tests run under the
  // same dispositions as the program, and none of them sets its own.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
}

bool Application::notify(QObject* receiver, QEvent* event) {
  bool result = false;
  RunGuarded([&] { result = QApplication::notify(receiver, event); });
  return result;
}

} // namespace platform
