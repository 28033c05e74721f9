#include "about_box/WebSite.h"

namespace about_box {
namespace {

QString Host() {
  return QString::fromLatin1(kWebSiteHost);
}

} // namespace

QString ContactPageAddress() {
  return QStringLiteral("http://") + Host() + QStringLiteral("/contact");
}

QString DownloadPageAddress() {
  return QStringLiteral("http://") + Host() + QStringLiteral("/magnetometer");
}

// The hints differ from the addresses they stand for (a slash more, a scheme less); users have
// always seen them so, and the pages open the same either way.
QString ContactLinkHint() {
  return ContactPageAddress() + QLatin1Char('/');
}

QString DownloadLinkHint() {
  return Host() + QStringLiteral("/magnetometer");
}

QString LogoHint() {
  return Host();
}

} // namespace about_box
