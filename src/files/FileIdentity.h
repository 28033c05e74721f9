#pragma once
// What makes a file the file it is, besides its bytes: owner, group, permission bits, extended
// attributes (the access control list among them), the inode flags its owner may set and, on XFS,
// its project and extent layout. A file saved by replacing it with a new one must carry all of
// them over. Any thread.
#include <sys/stat.h>

namespace files {

// Makes the new file at newFd the equal of the old one at oldFd (whose stat is old) in all but
// its bytes, before a byte is written: false where it cannot be done, and the new file must
// not stand in the old one's place.
bool TakeIdentity(int oldFd, const struct stat& old, int newFd);

// True where the open folder is append-only or immutable: a file in it cannot be replaced, and a
// new name made in it could never be removed again. True too where a folder opened only as a
// place (O_PATH) does not tell.
bool FolderKeepsItsNames(int folderFd);

} // namespace files
