#pragma once
// The one place where an error that a handler lets out ends: the default error box shows it and
// the program goes on. Used by the application object for every event it delivers, so a control's
// handler, a menu command and a timer tick all end here.
#include <QObject>
#include <functional>

namespace platform {

// Runs fn; an exception that leaves it is shown in the default error box. Returns false then.
bool RunGuarded(const std::function<void()>& fn);

// Connects a signal to a handler that runs guarded, so that an error it lets out is shown right
// there and never unwinds through Qt's widget code, which is built without exception support
// and would skip its own clean-up on the way. The signal's arguments are not passed on.
template <typename Sender, typename Signal, typename Receiver>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, Receiver* receiver,
                                       void (Receiver::*handler)()) {
  return QObject::connect(sender, signal, receiver, [receiver, handler] {
    RunGuarded([receiver, handler] { (receiver->*handler)(); });
  });
}

} // namespace platform
