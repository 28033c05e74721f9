#pragma once
// Writing a whole buffer to an open file, pipe or device. Any thread; no state between calls.
#include <optional>
#include <string_view>
#include <sys/types.h>

namespace platform {

// How long a pipe or device opened with O_NONBLOCK may take no byte at all before its write fails.
inline constexpr int kWritePatienceMs = 1000;

// Writes every byte of bytes to fd: at the file's position, or from offset on where one is given
// (a pipe or a device has no offsets). Gives 0, or the errno value of the write that failed.
//
// A pipe or a device opened with O_NONBLOCK is waited on while it takes bytes: a reader that
// reads gets them all, however slowly, and one that takes nothing for kWritePatienceMs fails the
// write with EAGAIN, so the window never freezes on a reader that has stopped.
int WriteAll(int fd, std::string_view bytes, std::optional<off_t> offset = std::nullopt);

} // namespace platform
