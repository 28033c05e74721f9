/*
 * Runs file dialogs through an optional interceptor held in a function-local static; after each
 * choice the chosen path is stored in a dialog property and selected, so LastChosenFile and the
 * dialog's next showing both reflect it.
 */
#include "platform/ui/FileDialogs.h"

#include "platform/ui/ModalDialog.h"

namespace platform {
namespace {

constexpr const char* kChosenProperty = "lastChosenFile";

FileDialogInterceptor& Interceptor() {
  static FileDialogInterceptor interceptor;
  return interceptor;
}

} // namespace

FileDialogInterceptor SetFileDialogInterceptor(FileDialogInterceptor interceptor) {
  FileDialogInterceptor previous = std::move(Interceptor());
  Interceptor() = std::move(interceptor);
  return previous;
}

std::optional<QString> RunFileDialog(QFileDialog& dialog) {
  std::optional<QString> chosen;
  // An installed interceptor replaces the modal run; a cancelled dialog, or one with no selected
  // file, gives nothing and leaves the stored choice unchanged.
  if (Interceptor()) {
    chosen = Interceptor()(dialog);
  } else if (RunModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    chosen = dialog.selectedFiles().constFirst();
  }
  if (chosen) {
    dialog.setProperty(kChosenProperty, *chosen);
    dialog.selectFile(*chosen);
  }
  return chosen;
}

void SetNameFilters(QFileDialog& dialog, const QStringList& filters) {
  // The dialog keeps each entry with its blanks simplified; compare like with like.
  QStringList wanted;
  for (const QString& filter : filters)
    wanted << filter.simplified();
  if (dialog.nameFilters() != wanted)
    dialog.setNameFilters(wanted);
}

QString LastChosenFile(const QFileDialog& dialog) {
  return dialog.property(kChosenProperty).toString();
}

} // namespace platform
