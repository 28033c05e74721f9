#pragma once
// Following the links that a path's last part names, as the kernel itself would when it opens
// the path, for a save that must make the file a dangling link leads to without opening it
// through the link (which would show it half-written under its name). Any thread.
#include <string>

namespace files {

struct FollowedPath {
  std::string path; // what the last link leads to (the path itself where it is no link); it
                    // need not exist
  int error = 0;    // the errno value where the kernel would not follow: ELOOP after 40 links,
                    // EACCES for a link the system's link protection refuses
};

// Follows the links one after another, at most 40, and, where fs.protected_symlinks is on (or
// cannot be read), a link in a sticky folder that others may write in only where its owner is
// the user or the folder's owner. The folders on the way are left for the kernel to follow.
FollowedPath FollowLinks(const std::string& path);

} // namespace files
