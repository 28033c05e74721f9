#pragma once
// How the about box hands a web address to the desktop, and what it tells the user when that
// fails. The opener is replaceable so that tests stand in for the desktop. Main thread only.
//
// An opener returns an integer in the convention the box was built around: a result above 32
// means the address was handed over; 32 or less is a failure, read as a system error number
// (errno) whatever the opener meant by it.
#include <QString>
#include <functional>

namespace about_box {

using LinkOpener = std::function<int(const QString& address)>;

// What the desktop's opener returns when the address was handed over.
inline constexpr int kLinkOpened = 33;

inline bool LinkOpened(int result) {
  return result > 32;
}

// Replaces the opener (an empty function restores the desktop's). Returns the previous one.
LinkOpener SetLinkOpener(LinkOpener opener);

// Runs the current opener.
int OpenWithDesktop(const QString& address);

// The system's text for an error number (strerror), trimmed as TrimSystemText does.
QString SystemErrorText(int code);

// Removes trailing control characters, blanks and full stops: "Broken pipe.\n" -> "Broken pipe".
QString TrimSystemText(QString text);

// The failure message: the system's text for code, a carriage return (no line feed), then the
// code in decimal in parentheses: "No such file or directory\r(2)".
QString LinkFailureMessage(int code);

} // namespace about_box
