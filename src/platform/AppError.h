#pragma once
// The error a handler raises when an action cannot go on. Its message is shown as it stands (UTF-8)
// by the application's error box, which adds the closing full stop; the handler's remaining steps
// are skipped and the program goes on.
#include <stdexcept>
#include <string>

namespace platform {

class AppError : public std::runtime_error {
public:
  explicit AppError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace platform
