#pragma once
// The application object: a QApplication whose event delivery shows every error that a handler
// lets out in the default error box, skips the rest of that handler and goes on. From its
// construction a write beyond the file-size limit or into a closed pipe fails with its error
// instead of ending the process.
#include <QApplication>

namespace platform {

class Application : public QApplication {
public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace platform
