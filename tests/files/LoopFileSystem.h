#pragma once
// A small file system of its own, made in an image file and mounted through a loop device, for
// tests that need what an ordinary folder does not give: a nearly full disk, no inode left, a
// file system that cannot reserve space (ext2), one that copies on write (btrfs), a device that
// fails under the file system, a disk as a crash would leave it. Only the superuser may mount;
// elsewhere Error() says why there is none. Unmounted when it goes.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <sys/types.h>

namespace test {

// Runs a command (mkfs, mount, btrfs ...); empty where it succeeds, otherwise what it said.
QString RunCommand(const QString& program, const QStringList& arguments);

class LoopFileSystem {
public:
  // type: "ext2", "ext4", "btrfs" or "xfs"; mkfsOptions go to mkfs before the image (block
  // size, inodes ...). A btrfs disk needs 128 MB at least, an XFS disk 300 MB. The image is
  // sparse: it takes room only where it is written. With storeKilobytes above 0 it lies on a
  // tmpfs of its own of that size (see FillStore), so that the device under the file system can
  // run out of room while the file system has plenty.
  LoopFileSystem(const QString& type, int kilobytes, const QStringList& mkfsOptions = {},
                 int storeKilobytes = 0);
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

  // Fills the tmpfs that holds the image (see storeKilobytes) until at most bytes stay free on
  // it: the device then fails writes to blocks of the image not written before.
  bool FillStore(off_t bytes) const;
  // Removes what FillStore put on the tmpfs, so that the device takes every write again.
  bool EmptyStore() const;
  // Makes an ext4 file system act as on an error found on its disk (through its sysfs
  // trigger_fs_error): mounted with errors=remount-ro, it refuses every write and flush from then
  // on with EROFS, and nothing more reaches the disk. False where it cannot be done.
  bool FailWithAnError() const;
  // Unmounts the file system and mounts its image again, as a restart would: what it then shows
  // is what reached the device. mountOptions go to mount with "loop" (such as "commit=300").
  // Error() says why, where it fails.
  bool Remount(const QString& mountOptions = {});
  // A copy of the image as the device holds it now, mounted as a file system of its own: what a
  // crash at this moment would leave (what the file system has not yet written is not in it).
  // The copy's Error() says why there is none (btrfs before Linux 6.7 refuses a second disk with
  // the same identity).
  std::unique_ptr<LoopFileSystem> Snapshot() const;

private:
  LoopFileSystem() = default;
  // Mounts image at the mount point; an error text where it fails.
  QString Mount(const QString& image, const QString& options = {});

  QTemporaryDir dir_;
  QString type_;
  QString image_;
  QString store_; // the tmpfs that holds the image, where there is one
  QString mountPoint_;
  bool mounted_ = false;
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
