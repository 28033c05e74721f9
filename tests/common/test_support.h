#pragma once
// What GUI tests share: a recorder that answers every modal box without showing it, and one that
// counts beeps, each installed for the lifetime of the object; and a window that opens dialogs.
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBoxes.h"

#include <QLineEdit>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>
#include <atomic>
#include <deque>
#include <functional>
#include <ostream>
#include <vector>

// Lets GoogleTest print QStrings as text in its failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace test {

class BoxRecorder {
public:
  BoxRecorder();
  ~BoxRecorder();
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;

  // Answers given in order to the next boxes; when none is queued, boxes are answered with
  // Ok (plain and error boxes) or Cancel (confirmations).
  void QueueAnswer(platform::BoxAnswer answer) { answers_.push_back(answer); }
  // Runs inside the next box, while it is "open" (for timers that tick meanwhile).
  void WhileOpen(std::function<void()> fn) { whileOpen_ = std::move(fn); }

  const std::vector<platform::BoxRequest>& Seen() const { return seen_; }
  void Clear() { seen_.clear(); }

private:
  std::vector<platform::BoxRequest> seen_;
  std::deque<platform::BoxAnswer> answers_;
  std::function<void()> whileOpen_;
  platform::BoxInterceptor previous_;
};

// Answers the window's file dialogs: each queued answer is the file the user picks (nothing:
// Cancel), after selecting the given filter entry when there is one. Records how each dialog was
// set up when it was shown.
class FileDialogAnswerer {
public:
  struct Shown {
    QString title;
    QStringList nameFilters;
    QString selectedNameFilter;
    QString defaultSuffix;
    QString directory;
    QString offered; // the file the dialog offered
    QFileDialog::AcceptMode acceptMode;
    bool confirmOverwrite;
  };
  FileDialogAnswerer();
  ~FileDialogAnswerer();
  void QueueAnswer(std::optional<QString> file, QString nameFilter = {}) {
    answers_.push_back({std::move(file), std::move(nameFilter)});
  }
  const std::vector<Shown>& Seen() const { return seen_; }

private:
  struct Answer {
    std::optional<QString> file;
    QString nameFilter;
  };
  std::vector<Shown> seen_;
  std::deque<Answer> answers_;
  platform::FileDialogInterceptor previous_;
};

class BeepCounter {
public:
  BeepCounter();
  ~BeepCounter();
  int Count() const { return count_; }

private:
  std::atomic<int> count_{0};
  std::function<void()> previous_;
};

// A shown window, asked to become the active one, whose focus is on its second field rather than
// the first, which Qt would pick by itself: after a dialog it opened closes, both its activation
// and that focus must be back.
class OpenerWindow : public QWidget {
public:
  OpenerWindow() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLineEdit(this));
    second = new QLineEdit(this);
    layout->addWidget(second);
    show();
    activateWindow();
    second->setFocus();
  }
  QLineEdit* second = nullptr;
};

} // namespace test
