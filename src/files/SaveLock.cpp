#include "files/SaveLock.h"

#include <cerrno>
#include <fcntl.h>

namespace files {

void HoldForSave(int fd) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET; // from the first byte, to the end however long the file grows
  while (fcntl(fd, F_OFD_SETLKW, &whole) != 0 && errno == EINTR) {
  }
}

} // namespace files
