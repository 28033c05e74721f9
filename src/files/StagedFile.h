#pragma once
// A file written in its target's folder that takes the target's name only once it is whole and on
// the disk, so nobody ever sees the name on a file half-written, not even after a crash. It is
// made unnamed (O_TMPFILE), so a save that is killed leaves nothing behind; where the file system
// has no unnamed files, or /proc is not there to name one through, under a temporary name beside
// the target. Discarded when it goes unless it has been given its name. Any thread.
#include <string>
#include <sys/types.h>

namespace files {

class StagedFile {
public:
  // A new file in the open folder folderFd, with the permission bits mode (less the umask, as
  // for any new file); base is the name it is meant to take (for a temporary name beside it).
  StagedFile(int folderFd, const std::string& base, mode_t mode);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // The file to write (open for reading too), or -1 where it could not be made; Error() then says
  // why.
  int Fd() const { return fd_; }
  int Error() const { return error_; }

  // Gives the file the name base in the folder, where no file has it: 0, or the errno value of
  // the refusal (EEXIST where a file has taken the name meanwhile).
  int LinkAs(const std::string& base);
  // Gives the file the name base in place of the file that has it now: 0, or the errno value.
  int RenameOver(const std::string& base);

private:
  // Links the unnamed file into the folder as name: 0, or the errno value.
  int LinkUnnamed(const std::string& name) const;
  // Gives the unnamed file a temporary name beside base: 0, or the errno value.
  int NameTemporarily(const std::string& base);

  int folder_;
  int fd_ = -1;
  int error_ = 0;
  std::string temporary_; // the file's temporary name; empty while it has none
};

} // namespace files
