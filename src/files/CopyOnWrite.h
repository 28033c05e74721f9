#pragma once
// Saving over a file on a file system that copies on write (btrfs, bcachefs, ZFS, XFS with shared
// blocks): there, overwriting a block takes a new one, so writing a file in place needs as much
// new space as a second copy, and can fail half way. What such a file keeps of its old self it
// keeps best by taking the extents of a whole new copy, in a few clone calls. Those are not one
// step either: a kill or a crash between them, or even during one, can leave the new head with
// the old tail. Any thread.
#include "files/FileSteps.h"
#include "files/WholeFile.h"

#include <optional>
#include <string>

namespace files {

// True where overwriting a block of the open file may take a new block: file systems that copy
// on write always may, but for a btrfs file set not to; XFS, and such a btrfs file, do where the
// file shares blocks with a copy of it.
bool MayCopyOnWrite(int fd);

// True for the errno values of a full disk and of a quota. Where blocks are copied on write, an
// overwrite takes as much new room as a copy: a copy so refused means the overwrite would be too.
bool NoRoom(int error);

// Gives the empty file copyFd the no-copy-on-write state (chattr +C) of the file fd, which a new
// file takes from its folder instead: btrfs shares no extents between files of the two kinds.
void TakeCopyOnWriteState(int fd, int copyFd);

// Makes the regular file fd, named name in the open folder folderFd, hold the first size bytes of
// copyFd (a whole, synced file on the same file system, open for reading) by sharing its extents:
// no new data space is needed, so the file keeps its inode, its other names and its owner
// without meeting a full disk or a quota half way. The old extents are kept in a clone of their
// own until the new ones are in place, and are put back should that fail (where the file may be
// read). Holds the file against our other saves of it (HoldForSave) until it is closed.
// NotPossible where the file system shares no extents between these files; NameLost where
// the name has passed to another file, before the first clone or after the last.
Outcome CloneOver(int fd, const std::string& name, int folderFd, int copyFd, size_t size,
                  std::optional<FileFailure>& failure);

} // namespace files
