#pragma once
// The maker's web site as the about box shows it: every address and hint is built from the one
// host name below, so moving the site means changing one line.
#include <QString>

namespace about_box {

// A placeholder under the reserved .example domain until the site has its own name.
inline constexpr char kWebSiteHost[] = "www.orvella.example";

QString ContactPageAddress();  // "http://<host>/contact", opened by the contact link
QString DownloadPageAddress(); // "http://<host>/magnetometer", opened by the download link and logo
QString ContactLinkHint();     // "http://<host>/contact/", the contact link's tooltip
QString DownloadLinkHint();    // "<host>/magnetometer", the download link's tooltip
QString LogoHint();            // "<host>", the logo's tooltip

} // namespace about_box
