#include "about_box/LinkOpener.h"

#include <QDesktopServices>
#include <QUrl>
#include <cerrno>
#include <system_error>
#include <utility>

namespace about_box {
namespace {

// QDesktopServices says only yes or no, so its answer is mapped onto error numbers whose texts
// make sense to the user: an address Qt cannot parse is EINVAL (22, "Invalid argument"); any other
// refusal means no handler for web addresses could be started (xdg-open or the desktop portal is
// missing or declined), which is ENOENT (2, "No such file or directory"). Both are 32 or less, so
// both count as failures. No shell is involved: the address never reaches a command line.
int OpenWithDefaultHandler(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid())
    return EINVAL;
  return QDesktopServices::openUrl(url) ? kLinkOpened : ENOENT;
}

LinkOpener& CurrentOpener() {
  static LinkOpener opener;
  return opener;
}

} // namespace

LinkOpener SetLinkOpener(LinkOpener opener) {
  return std::exchange(CurrentOpener(), std::move(opener));
}

int OpenWithDesktop(const QString& address) {
  if (CurrentOpener())
    return CurrentOpener()(address);
  return OpenWithDefaultHandler(address);
}

QString TrimSystemText(QString text) {
  qsizetype end = text.size();
  while (end > 0 && (text[end - 1].unicode() <= u' ' || text[end - 1] == QLatin1Char('.')))
    --end;
  text.truncate(end);
  return text;
}

QString SystemErrorText(int code) {
  // The standard library's system category is strerror's text in the user's language; glibc
  // answers "Unknown error <n>" for a number it does not know.
  return TrimSystemText(QString::fromLocal8Bit(std::system_category().message(code)));
}

QString LinkFailureMessage(int code) {
  return SystemErrorText(code) + QLatin1Char('\r') + QLatin1Char('(') + QString::number(code)
         + QLatin1Char(')');
}

} // namespace about_box
