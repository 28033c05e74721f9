/*
 * Each box is built as a BoxRequest and handed to one runner, which either passes it to the
 * installed interceptor or shows a QMessageBox over the active window through RunModal. The
 * interceptor is process-wide state kept in a function-local static and swapped by
 * SetBoxInterceptor.
 */
#include "platform/ui/MessageBoxes.h"

#include "platform/ui/ModalDialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace platform {
namespace {

BoxInterceptor& Interceptor() {
  static BoxInterceptor interceptor;
  return interceptor;
}

} // namespace

BoxInterceptor SetBoxInterceptor(BoxInterceptor interceptor) {
  // The old function is moved out before the new one is moved in, so the caller gets it back
  // intact and can reinstall it later.
  BoxInterceptor previous = std::move(Interceptor());
  Interceptor() = std::move(interceptor);
  return previous;
}

QString TitleFromExecutablePath(const QString& path) {
  QString name = QFileInfo(path).fileName();
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  // A name that starts with a dot, such as ".hidden", is cut to nothing, and the title comes back
  // empty.
  if (dot >= 0)
    name.truncate(dot);
  if (name.isEmpty())
    return name;
  return name.left(1) + name.mid(1).toLower();
}

QString ApplicationTitle() {
  return TitleFromExecutablePath(QCoreApplication::applicationFilePath());
}

QString ErrorBoxText(const QString& message) {
  if (message.isEmpty() || message.back().unicode() <= u'.')
    return message;
  return message + QLatin1Char('.');
}

namespace {

BoxAnswer Run(const BoxRequest& request) {
  // With an interceptor installed no widget is created, so tests never open a real window.
  if (Interceptor())
    return Interceptor()(request);

  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(request.caption);
  box.setText(request.text);
  switch (request.kind) {
  case BoxKind::Plain:
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    break;
  case BoxKind::Error:
  case BoxKind::ApplicationError:
    box.setIcon(QMessageBox::Critical);
    box.setStandardButtons(QMessageBox::Ok);
    break;
  case BoxKind::Confirm: {
    box.setIcon(QMessageBox::Question);
    QPushButton* yes = box.addButton(QMessageBox::tr("&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QMessageBox::tr("&No"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QMessageBox::tr("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    RunModal(box);
    if (box.clickedButton() == yes)
      return BoxAnswer::Yes;
    if (box.clickedButton() == no)
      return BoxAnswer::No;
    // Whatever else ended the box counts as Cancel.
    return BoxAnswer::Cancel;
  }
  }
  // Plain, Error and ApplicationError boxes each have one OK button, so their answer is always Ok.
  RunModal(box);
  return BoxAnswer::Ok;
}

} // namespace

void ShowPlainMessage(const QString& text) {
  Run({BoxKind::Plain, ApplicationTitle(), text});
}

BoxAnswer AskConfirmation(const QString& text) {
  return Run({BoxKind::Confirm, QStringLiteral("Confirm"), text});
}

void ShowErrorBox(const QString& message) {
  Run({BoxKind::Error, ApplicationTitle(), ErrorBoxText(message)});
}

void ShowApplicationError(const QString& message) {
  Run({BoxKind::ApplicationError, QStringLiteral("Application Error"), message});
}

} // namespace platform
