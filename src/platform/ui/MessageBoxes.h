#pragma once
// The program's modal boxes: the plain message box, the confirmation box, the application's
// default error box and the start-up failure box. All run on the main thread and block in a nested
// event loop, so timers keep ticking while one is open.
//
// Tests answer boxes without showing them by installing an interceptor; it sees what the user
// would have seen and returns the button the user would have pressed.
#include <QString>
#include <functional>

namespace platform {

enum class BoxKind { Plain, Confirm, Error, ApplicationError };
enum class BoxAnswer { Ok, Yes, No, Cancel };

struct BoxRequest {
  BoxKind kind;
  QString caption;
  QString text;
};

using BoxInterceptor = std::function<BoxAnswer(const BoxRequest&)>;

// Replaces the real boxes (an empty function restores them). Returns the previous interceptor.
BoxInterceptor SetBoxInterceptor(BoxInterceptor interceptor);

// The application's title: the executable's file name without its folder, cut before its first
// full stop, every letter after the first in lower case ("ORVELLA.bin" -> "Orvella").
QString ApplicationTitle();
QString TitleFromExecutablePath(const QString& path);

// The text of the default error box: the message with a full stop added, unless it is empty or
// ends in a full stop or a character of lower code (a blank, "!", ")", "," or "-").
QString ErrorBoxText(const QString& message);

// One OK button, no icon, the application's title as caption.
void ShowPlainMessage(const QString& text);

// Caption "Confirm", buttons "&Yes", "&No" and "Cancel", Yes the default; Esc and the close box
// answer Cancel.
BoxAnswer AskConfirmation(const QString& text);

// The application's default error box: error icon, OK, the application's title, ErrorBoxText.
void ShowErrorBox(const QString& message);

// The box that reports an error that ended start-up, captioned "Application Error".
void ShowApplicationError(const QString& message);

} // namespace platform
