#include "files/LinkFollower.h"

#include "files/FileSteps.h"

#include <cerrno>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

// The kernel's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;

bool LinkProtectionOn() {
  std::string value;
  std::ifstream("/proc/sys/fs/protected_symlinks") >> value;
  return value != "0"; // on by default, and assumed on where /proc cannot tell
}

// The kernel's rule: in a sticky folder that others may write in, a link is followed only for
// its owner or where the folder's owner owns it too, so nobody can lay a link there for another
// user to follow.
bool MayFollow(const struct stat& link, const std::string& folder) {
  struct stat place {};
  if (stat(folder.empty() ? "." : folder.c_str(), &place) != 0)
    return false;
  const bool shared = (place.st_mode & S_ISVTX) && (place.st_mode & S_IWOTH);
  return !shared || link.st_uid == geteuid() || link.st_uid == place.st_uid || !LinkProtectionOn();
}

std::optional<std::string> ReadLink(const std::string& path) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t got = readlink(path.c_str(), target.data(), target.size());
    if (got < 0)
      return std::nullopt;
    if (static_cast<size_t>(got) < target.size()) {
      target.resize(static_cast<size_t>(got));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

} // namespace

FollowedPath FollowLinks(const std::string& path) {
  std::string current = path;
  for (int followed = 0;; ++followed) {
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
      return {current, 0};
    if (followed == kMaxLinks)
      return {current, ELOOP};
    const std::string folder = FolderOf(current);
    if (!MayFollow(info, folder))
      return {current, EACCES};
    const std::optional<std::string> target = ReadLink(current);
    if (!target)
      return {current, errno};
    current = target->starts_with('/') ? *target : folder + *target;
  }
}

} // namespace files
