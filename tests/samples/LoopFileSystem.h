#pragma once
// A small file system of its own, made in an image file and mounted through a loop device, for
// tests that need what an ordinary folder does not give: a nearly full disk, no inode left, a
// file system that cannot reserve space (ext2), one that copies on write (btrfs). Only the
// superuser may mount; elsewhere Error() says why there is none. Unmounted when it goes.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <sys/types.h>

namespace test {

class LoopFileSystem {
public:
  // type: "ext2", "ext4" or "btrfs"; mkfsOptions go to mkfs before the image (block size,
  // inodes ...). A btrfs disk needs 128 MB at least.
  LoopFileSystem(const QString& type, int kilobytes, const QStringList& mkfsOptions = {});
  ~LoopFileSystem();
  LoopFileSystem(const LoopFileSystem&) = delete;
  LoopFileSystem& operator=(const LoopFileSystem&) = delete;

  // Empty when the file system is mounted; otherwise why it is not.
  const QString& Error() const { return error_; }
  // The mounted file system's root folder, open to everyone (mode 0777).
  std::string Root() const { return mountPoint_.toStdString(); }

  // Fills the disk with a file of zeros until about bytes stay free for an ordinary user.
  bool LeaveFree(off_t bytes) const;
  // Creates empty files until no inode is left.
  bool UseEveryInode() const;
  // Blocks free on the disk, for checking that space taken is given back.
  unsigned long long FreeBlocks() const;

private:
  QTemporaryDir dir_;
  QString mountPoint_;
  QString error_;
};

// A file mounted over another (mount --bind) for as long as it lives: the superuser only; Error()
// says why there is none.
class BindMount {
public:
  BindMount(const std::string& source, const std::string& target);
  ~BindMount();
  BindMount(const BindMount&) = delete;
  BindMount& operator=(const BindMount&) = delete;
  const QString& Error() const { return error_; }

private:
  QString target_;
  QString error_;
};

} // namespace test
