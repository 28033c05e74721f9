#include "LoopFileSystem.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace test {
namespace {

QByteArray Native(const QString& path) {
  return path.toLocal8Bit();
}

} // namespace

QString RunCommand(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
      || process.exitCode() != 0)
    return program + " " + arguments.join(' ') + ": "
           + QString::fromLocal8Bit(process.readAll()).trimmed() + process.errorString();
  return {};
}

LoopFileSystem::LoopFileSystem(const QString& type, int kilobytes, const QStringList& mkfsOptions,
                               int storeKilobytes)
    : type_(type) {
  if (geteuid() != 0) {
    error_ = "mounting a file system needs the superuser";
    return;
  }
  // Everyone may reach the mount point, for tests that drop to an ordinary user.
  chmod(Native(dir_.path()).constData(), 0755);
  QString folder = dir_.path();
  if (storeKilobytes > 0) {
    folder = dir_.filePath("store");
    if (mkdir(Native(folder).constData(), 0755) != 0)
      error_ = "no folder for the tmpfs";
    if (error_.isEmpty())
      error_ =
          RunCommand("mount", {"-t", "tmpfs", "-o",
                               QString("size=%1k,mode=0755").arg(storeKilobytes), "tmpfs", folder});
    if (!error_.isEmpty())
      return;
    store_ = folder;
  }
  image_ = folder + "/disk.img";
  QFile file(image_);
  if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(kilobytes) * 1024)) {
    error_ = "no image file: " + file.errorString();
    return;
  }
  file.close();
  // ext: no blocks kept back for the superuser, so an ordinary user sees all that is free.
  QStringList options = type == "btrfs" || type == "xfs" ? QStringList{"-q", "-f"}
                                                         : QStringList{"-q", "-F", "-m", "0"};
  // ext4 on a tmpfs: mkfs readies the inode tables and the journal itself. Left to the kernel,
  // which zeroes them in the background once mounted where mkfs could not tell them zeroed, they
  // would take the tmpfs's room at any moment.
  if (type == "ext4" && !store_.isEmpty())
    options << "-E"
            << "lazy_itable_init=0,lazy_journal_init=0";
  error_ = RunCommand("mkfs." + type, options + mkfsOptions + QStringList{image_});
  mountPoint_ = dir_.filePath("disk");
  if (error_.isEmpty() && mkdir(Native(mountPoint_).constData(), 0755) != 0)
    error_ = "no mount point";
  if (error_.isEmpty())
    error_ = Mount(image_);
  if (error_.isEmpty())
    chmod(Native(mountPoint_).constData(), 0777);
  else
    mountPoint_.clear();
}

LoopFileSystem::~LoopFileSystem() {
  if (mounted_)
    RunCommand("umount", {mountPoint_});
  // The loop device may let go of the image a moment after its file system is unmounted.
  if (!store_.isEmpty() && !RunCommand("umount", {store_}).isEmpty())
    RunCommand("umount", {"--lazy", store_});
}

QString LoopFileSystem::Mount(const QString& image, const QString& options) {
  const QString error =
      RunCommand("mount", {"-t", type_, "-o", options.isEmpty() ? "loop" : "loop," + options, image,
                           mountPoint_});
  mounted_ = error.isEmpty();
  return error;
}

bool LoopFileSystem::LeaveFree(off_t bytes) const {
  const int fd = open((Root() + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0)
    return false;
  // Written, not reserved: ext2 has no reservation, and written blocks are what a save meets.
  // What a block written takes from the free space is the file system's affair (btrfs tells it
  // only once its transaction is on the disk, and cannot fill all it says is free), so each pass
  // writes half of what is still to fill and reads the free space again.
  bool ok = true;
  for (;;) {
    struct statvfs disk {};
    if (!ok || syncfs(fd) != 0 || fstatvfs(fd, &disk) != 0)
      break;
    const off_t free = static_cast<off_t>(disk.f_bavail * disk.f_frsize);
    if (free <= bytes)
      return close(fd) == 0;
    const std::string zeros(disk.f_frsize, '\0');
    for (off_t left = (free - bytes) / 2; ok && left >= 0; left -= static_cast<off_t>(zeros.size()))
      ok = write(fd, zeros.data(), zeros.size()) == static_cast<ssize_t>(zeros.size());
  }
  close(fd);
  return false;
}

bool LoopFileSystem::UseEveryInode() const {
  for (int i = 0;; ++i) {
    const std::string name = Root() + "/inode" + std::to_string(i);
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
      return errno == ENOSPC;
    close(fd);
  }
}

unsigned long long LoopFileSystem::FreeBlocks() const {
  // Blocks are counted once what waits to be written is on the disk.
  const int fd = open(Native(mountPoint_).constData(), O_RDONLY | O_DIRECTORY);
  syncfs(fd);
  struct statvfs disk {};
  fstatvfs(fd, &disk);
  close(fd);
  return disk.f_bfree;
}

bool LoopFileSystem::FillStore(off_t bytes) const {
  if (store_.isEmpty())
    return false;
  const int fd =
      open(Native(store_ + "/filler").constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0)
    return false;
  // A tmpfs counts its room exactly, and takes it as the bytes are written.
  struct statvfs store {};
  bool ok = fstatvfs(fd, &store) == 0;
  const std::string zeros(1 << 20, '\0');
  for (off_t left = static_cast<off_t>(store.f_bavail * store.f_frsize) - bytes; ok && left > 0;) {
    const size_t size = std::min(zeros.size(), static_cast<size_t>(left));
    const ssize_t put = write(fd, zeros.data(), size);
    ok = put > 0;
    left -= put;
  }
  ok = close(fd) == 0 && ok;
  return ok && statvfs(Native(store_).constData(), &store) == 0
         && static_cast<off_t>(store.f_bavail * store.f_frsize) <= bytes;
}

bool LoopFileSystem::EmptyStore() const {
  return !store_.isEmpty() && unlink(Native(store_ + "/filler").constData()) == 0;
}

bool LoopFileSystem::FailWithAnError() const {
  // The file system's sysfs folder is named after its device, which its mount point tells.
  struct stat root {};
  if (stat(Native(mountPoint_).constData(), &root) != 0)
    return false;
  const QString device =
      QString("/sys/dev/block/%1:%2").arg(major(root.st_dev)).arg(minor(root.st_dev));
  const QString name = QFileInfo(device).canonicalFilePath().section('/', -1);
  QFile trigger("/sys/fs/ext4/" + name + "/trigger_fs_error");
  return !name.isEmpty() && trigger.open(QIODevice::WriteOnly) && trigger.write("1") == 1
         && trigger.flush();
}

bool LoopFileSystem::Remount(const QString& mountOptions) {
  if (mounted_) {
    error_ = RunCommand("umount", {mountPoint_});
    if (!error_.isEmpty())
      return false;
    mounted_ = false;
  }
  error_ = Mount(image_, mountOptions);
  return error_.isEmpty();
}

std::unique_ptr<LoopFileSystem> LoopFileSystem::Snapshot() const {
  std::unique_ptr<LoopFileSystem> copy(new LoopFileSystem());
  copy->type_ = type_;
  chmod(Native(copy->dir_.path()).constData(), 0755);
  copy->image_ = copy->dir_.filePath("disk.img");
  copy->mountPoint_ = copy->dir_.filePath("disk");
  // Read through the image file, the copy holds what the loop device has written to it.
  copy->error_ = mounted_ ? RunCommand("cp", {"--sparse=always", image_, copy->image_})
                          : QString("no file system to copy");
  if (copy->error_.isEmpty() && mkdir(Native(copy->mountPoint_).constData(), 0755) != 0)
    copy->error_ = "no mount point";
  // Mounting it replays its journal, as the first mount after a crash would.
  if (copy->error_.isEmpty())
    copy->error_ = copy->Mount(copy->image_);
  if (!copy->error_.isEmpty())
    copy->mountPoint_.clear();
  return copy;
}

BindMount::BindMount(const std::string& source, const std::string& target)
    : target_(QString::fromStdString(target)) {
  error_ = geteuid() != 0
               ? QString("mounting needs the superuser")
               : RunCommand("mount", {"--bind", QString::fromStdString(source), target_});
}

BindMount::~BindMount() {
  if (error_.isEmpty())
    RunCommand("umount", {target_});
}

} // namespace test
