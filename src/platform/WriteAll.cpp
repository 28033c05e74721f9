#include "platform/WriteAll.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace platform {

int WriteAll(int fd, std::string_view bytes, std::optional<off_t> offset) {
  while (!bytes.empty()) {
    const ssize_t put = offset ? pwrite(fd, bytes.data(), bytes.size(), *offset)
                               : write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR)
      continue;
    if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Full: wait until the reader makes room. A reader that has gone shows as POLLERR, and the
      // next write then fails with EPIPE.
      pollfd ready{fd, POLLOUT, 0};
      const int woke = poll(&ready, 1, kWritePatienceMs);
      if (woke == 0)
        return EAGAIN;
      if (woke < 0 && errno != EINTR)
        return errno;
      continue;
    }
    if (put < 0)
      return errno;
    if (put == 0)
      return EIO;
    bytes.remove_prefix(static_cast<size_t>(put));
    if (offset)
      *offset += put;
  }
  return 0;
}

} // namespace platform
