#include "common/test_support.h"

#include "platform/ui/Beep.h"

namespace test {

BoxRecorder::BoxRecorder() {
  previous_ = platform::SetBoxInterceptor([this](const platform::BoxRequest& request) {
    seen_.push_back(request);
    // std::exchange clears whileOpen_ before the call, so the function runs for one box only, and
    // a box opened inside it does not run it again.
    if (auto fn = std::exchange(whileOpen_, nullptr))
      fn();
    if (!answers_.empty()) {
      const auto answer = answers_.front();
      answers_.pop_front();
      return answer;
    }
    return request.kind == platform::BoxKind::Confirm ? platform::BoxAnswer::Cancel
                                                      : platform::BoxAnswer::Ok;
  });
}

BoxRecorder::~BoxRecorder() {
  platform::SetBoxInterceptor(std::move(previous_));
}

FileDialogAnswerer::FileDialogAnswerer() {
  previous_ = platform::SetFileDialogInterceptor([this](QFileDialog& dialog) {
    const QStringList selected = dialog.selectedFiles();
    seen_.push_back({dialog.windowTitle(), dialog.nameFilters(), dialog.selectedNameFilter(),
                     dialog.defaultSuffix(), dialog.directory().absolutePath(),
                     selected.isEmpty() ? QString() : selected.constFirst(), dialog.acceptMode(),
                     !dialog.testOption(QFileDialog::DontConfirmOverwrite)});
    // With nothing queued, the default Answer holds no file, which answers Cancel.
    Answer answer;
    if (!answers_.empty()) {
      answer = answers_.front();
      answers_.pop_front();
    }
    // An empty filter leaves the dialog's own selection as it was.
    if (!answer.nameFilter.isEmpty())
      dialog.selectNameFilter(answer.nameFilter);
    return answer.file;
  });
}

FileDialogAnswerer::~FileDialogAnswerer() {
  platform::SetFileDialogInterceptor(std::move(previous_));
}

BeepCounter::BeepCounter() {
  previous_ = platform::SetBeepHook([this] { ++count_; });
}

BeepCounter::~BeepCounter() {
  platform::SetBeepHook(std::move(previous_));
}

} // namespace test
