#pragma once
// Runs the window's file dialogs. The dialog objects live with the window, so each remembers the
// file chosen last; tests answer them without showing them by installing an interceptor, which
// sees the dialog as set up and returns the file the user would have chosen (or nothing).
#include <QFileDialog>
#include <functional>
#include <optional>

namespace platform {

using FileDialogInterceptor = std::function<std::optional<QString>(QFileDialog&)>;

// Replaces the real dialogs (an empty function restores them). Returns the previous interceptor.
FileDialogInterceptor SetFileDialogInterceptor(FileDialogInterceptor interceptor);

// Shows the dialog modally; the chosen file's full path, or nothing when cancelled. The dialog
// offers that file again at its next showing.
std::optional<QString> RunFileDialog(QFileDialog& dialog);

// Gives the dialog these filter entries, unless it has them already. Setting them again would
// select the first entry, dropping the one the user left selected, and in a save dialog would also
// give the offered name the first entry's extension ("chart.png" would be offered as "chart.jpg").
void SetNameFilters(QFileDialog& dialog, const QStringList& filters);

// The file last chosen in the dialog, "" before the first choice.
QString LastChosenFile(const QFileDialog& dialog);

} // namespace platform
