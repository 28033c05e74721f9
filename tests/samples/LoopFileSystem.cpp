#include "LoopFileSystem.h"

#include <QFile>
#include <QProcess>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace test {
namespace {

// Runs a command and gives its error output when it fails.
QString Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
      || process.exitCode() != 0)
    return program + ": " + QString::fromLocal8Bit(process.readAll()).trimmed()
           + process.errorString();
  return {};
}

} // namespace

LoopFileSystem::LoopFileSystem(const QString& type, int kilobytes, const QStringList& mkfsOptions) {
  if (geteuid() != 0) {
    error_ = "mounting a file system needs the superuser";
    return;
  }
  const QString image = dir_.filePath("disk.img");
  mountPoint_ = dir_.filePath("disk");
  QFile file(image);
  if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(kilobytes) * 1024)) {
    error_ = "no image file: " + file.errorString();
    return;
  }
  file.close();
  // ext: no blocks kept back for the superuser, so an ordinary user sees all that is free.
  const QStringList options =
      type == "btrfs" ? QStringList{"-q", "-f"} : QStringList{"-q", "-F", "-m", "0"};
  error_ = Run("mkfs." + type, options + mkfsOptions + QStringList{image});
  if (error_.isEmpty() && mkdir(mountPoint_.toLocal8Bit().constData(), 0755) != 0)
    error_ = "no mount point";
  if (error_.isEmpty())
    error_ = Run("mount", {"-t", type, "-o", "loop", image, mountPoint_});
  if (error_.isEmpty())
    chmod(mountPoint_.toLocal8Bit().constData(), 0777);
  else
    mountPoint_.clear();
  // Everyone may reach the mount point, for tests that drop to an ordinary user.
  chmod(dir_.path().toLocal8Bit().constData(), 0755);
}

LoopFileSystem::~LoopFileSystem() {
  if (!mountPoint_.isEmpty())
    Run("umount", {mountPoint_});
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
  const int fd = open(mountPoint_.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
  syncfs(fd);
  struct statvfs disk {};
  fstatvfs(fd, &disk);
  close(fd);
  return disk.f_bfree;
}

BindMount::BindMount(const std::string& source, const std::string& target)
    : target_(QString::fromStdString(target)) {
  error_ = geteuid() != 0 ? QString("mounting needs the superuser")
                          : Run("mount", {"--bind", QString::fromStdString(source), target_});
}

BindMount::~BindMount() {
  if (error_.isEmpty())
    Run("umount", {target_});
}

} // namespace test
