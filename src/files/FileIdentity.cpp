#include "files/FileIdentity.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <optional>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace files {
namespace {

// The inode flags (chattr) that a file's owner may set on it and that say how it is kept: no
// dump, no access times, synchronous, no copy on write, compression and the like. Immutable and
// append-only are left out: a file that has them is not opened for writing at all.
constexpr int kOwnersFlags = FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL | FS_NODUMP_FL
                             | FS_NOATIME_FL | FS_NOCOMP_FL | FS_JOURNAL_DATA_FL | FS_NOTAIL_FL
                             | FS_NOCOW_FL;

// What an extended-attribute call gives: get(buffer, size) fills the buffer, and with size 0
// tells the size it needs, which may have grown by the next call.
template <typename Get> std::optional<std::string> ReadSized(Get get) {
  std::string out;
  for (;;) {
    const ssize_t size = get(nullptr, 0);
    if (size < 0)
      return std::nullopt;
    out.resize(static_cast<size_t>(size));
    const ssize_t got = size > 0 ? get(out.data(), out.size()) : 0;
    if (got >= 0) {
      out.resize(static_cast<size_t>(got));
      return out;
    }
    if (errno != ERANGE)
      return std::nullopt;
  }
}

// The names of the file's extended attributes; none on a file system without them.
std::optional<std::vector<std::string>> AttributeNames(int fd) {
  const std::optional<std::string> list =
      ReadSized([fd](char* buffer, size_t size) { return flistxattr(fd, buffer, size); });
  if (!list)
    return errno == ENOTSUP ? std::optional(std::vector<std::string>()) : std::nullopt;
  std::vector<std::string> names;
  for (size_t at = 0; at < list->size(); at = list->find('\0', at) + 1)
    names.emplace_back(list->c_str() + at);
  return names;
}

// Gives the new file exactly the old one's extended attributes. A new file may have some of its
// own already: its folder's default access control list becomes its access list, which fchmod
// would then turn on through the mask, letting in users the old file shut out. Those go first.
bool MatchExtendedAttributes(int from, int to) {
  const std::optional<std::vector<std::string>> wanted = AttributeNames(from);
  const std::optional<std::vector<std::string>> present = AttributeNames(to);
  if (!wanted || !present)
    return false;
  for (const std::string& name : *present)
    if (std::find(wanted->begin(), wanted->end(), name) == wanted->end()
        && fremovexattr(to, name.c_str()) != 0 && errno != ENODATA)
      return false;
  for (const std::string& name : *wanted) {
    const std::optional<std::string> value = ReadSized([from, &name](char* buffer, size_t size) {
      return fgetxattr(from, name.c_str(), buffer, size);
    });
    if (!value || fsetxattr(to, name.c_str(), value->data(), value->size(), 0) != 0)
      return false;
  }
  return true;
}

std::optional<int> InodeFlags(int fd) {
  int flags = 0;
  if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
    return std::nullopt;
  return flags;
}

// Gives the new file the old one's owner-set inode flags; flags of the file system's own (such
// as ext4's extents) stay as the new file has them.
bool MatchInodeFlags(int from, int to) {
  const std::optional<int> old = InodeFlags(from);
  if (!old)
    return errno == ENOTTY || errno == ENOTSUP || errno == EINVAL; // a file system without them
  const std::optional<int> now = InodeFlags(to);
  if (!now)
    return false;
  const int wanted = (*now & ~kOwnersFlags) | (*old & kOwnersFlags);
  return wanted == *now || ioctl(to, FS_IOC_SETFLAGS, &wanted) == 0;
}

// The extended inode attributes (FS_IOC_FSGETXATTR) that XFS keeps beside the flags: the project
// the file's space is counted to, and how its extents are laid out. The flags that the inode
// flags above carry already are left as they are now.
constexpr __u32 kLayoutXflags =
    FS_XFLAG_EXTSIZE | FS_XFLAG_COWEXTSIZE | FS_XFLAG_NODEFRAG | FS_XFLAG_FILESTREAM | FS_XFLAG_DAX;

bool MatchExtendedInodeAttributes(int from, int to) {
  fsxattr old{};
  if (ioctl(from, FS_IOC_FSGETXATTR, &old) != 0)
    return errno == ENOTTY || errno == ENOTSUP || errno == EINVAL; // a file system without them
  fsxattr now{};
  if (ioctl(to, FS_IOC_FSGETXATTR, &now) != 0)
    return false;
  fsxattr wanted = now;
  wanted.fsx_xflags = (now.fsx_xflags & ~kLayoutXflags) | (old.fsx_xflags & kLayoutXflags);
  wanted.fsx_extsize = old.fsx_extsize;
  wanted.fsx_cowextsize = old.fsx_cowextsize;
  wanted.fsx_projid = old.fsx_projid;
  if (wanted.fsx_xflags == now.fsx_xflags && wanted.fsx_extsize == now.fsx_extsize
      && wanted.fsx_cowextsize == now.fsx_cowextsize && wanted.fsx_projid == now.fsx_projid)
    return true;
  return ioctl(to, FS_IOC_FSSETXATTR, &wanted) == 0;
}

} // namespace

bool TakeIdentity(int oldFd, const struct stat& old, int newFd) {
  // Owner and group first: a change of owner clears the set-id bits, which the mode then sets.
  // The mode last: after the access control list, whose mask it sets as the old file had it.
  struct stat own {};
  if (fstat(newFd, &own) != 0)
    return false;
  if ((own.st_uid != old.st_uid || own.st_gid != old.st_gid)
      && fchown(newFd, old.st_uid, old.st_gid) != 0)
    return false;
  return MatchExtendedAttributes(oldFd, newFd) && MatchInodeFlags(oldFd, newFd)
         && MatchExtendedInodeAttributes(oldFd, newFd) && fchmod(newFd, old.st_mode & 07777) == 0;
}

bool FolderKeepsItsNames(int folderFd) {
  const std::optional<int> flags = InodeFlags(folderFd);
  if (flags)
    return (*flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
  // A file system without inode flags keeps no names. A folder opened only as a place (O_PATH)
  // takes no ioctl, but statx tells the same two flags where the file system keeps them.
  if (errno != EBADF)
    return false;
  constexpr __u64 kKept = STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE;
  struct statx info {};
  if (statx(folderFd, "", AT_EMPTY_PATH, 0, &info) == 0
      && (info.stx_attributes_mask & kKept) == kKept)
    return (info.stx_attributes & kKept) != 0;
  // Where they cannot be learnt, a name made there might never be removed again.
  return true;
}

} // namespace files
