#include "platform/ui/Application.h"

#include "platform/ui/GuardedCall.h"

#include <csignal>
#include <signal.h>

namespace platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  // A write beyond the file-size limit (SIGXFSZ) or into a pipe whose reader has gone (SIGPIPE)
  // would end the program, and every point in memory with it. Caught by a handler that does
  // nothing, such a write fails with its error (EFBIG, EPIPE) and the save shows it like any
  // other. Caught rather than ignored: exec gives the programs the program starts (xdg-open and
  // the browser it opens, GStreamer's plugin scanner) a caught signal at its default, where an
  // ignored one would stay ignored in them. This is the program's start-up: main and every GUI
  // test runner construct this object, so the tests run under the same dispositions as the
  // program, and none of them sets its own.
  struct sigaction action {};
  action.sa_handler = [](int) {};
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGXFSZ, &action, nullptr);
  sigaction(SIGPIPE, &action, nullptr);
}

bool Application::notify(QObject* receiver, QEvent* event) {
  bool result = false;
  RunGuarded([&] { result = QApplication::notify(receiver, event); });
  return result;
}

} // namespace platform
