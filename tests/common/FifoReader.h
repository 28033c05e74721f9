#pragma once
// The far end of a named pipe, for saves into one, and the ends such a save may meet. The reader
// opens the pipe before the save does (so a save that opens it without waiting finds a reader)
// and shrinks it to one page, so that every save meets a full pipe; then it either reads all that
// comes, on a thread of its own, or takes nothing at all. Qt-free, for plain and GUI test runners
// alike.
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace test {

class FifoReader {
public:
  FifoReader(const std::string& path, bool reads)
      : fd_(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)),
        // A writer of our own keeps the pipe from reading as ended before the save opens it.
        keeper_(open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) {
    if (fd_ >= 0)
      fcntl(fd_, F_SETPIPE_SZ, 4096);
    if (reads && fd_ >= 0)
      thread_ = std::thread([this] { Read(); });
  }
  ~FifoReader() {
    Finish();
    if (fd_ >= 0)
      close(fd_);
    if (keeper_ >= 0)
      close(keeper_);
  }
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;

  bool Ok() const { return fd_ >= 0 && keeper_ >= 0; }

  // Call once the save has returned: reads what is left in the pipe and gives all that came.
  std::string Finish() {
    done_ = true;
    if (thread_.joinable())
      thread_.join();
    return got_;
  }

private:
  void Read() {
    char buffer[4096];
    for (;;) {
      // Looked at before the pipe is emptied: once the save has returned, all it wrote is in the
      // pipe, and this pass takes it.
      const bool finishing = done_;
      ssize_t n;
      while ((n = read(fd_, buffer, sizeof buffer)) > 0)
        got_.append(buffer, static_cast<size_t>(n));
      if (finishing || (n < 0 && errno != EAGAIN && errno != EINTR))
        return;
      pollfd ready{fd_, POLLIN, 0};
      poll(&ready, 1, 20);
    }
  }

  int fd_;
  int keeper_;
  std::atomic<bool> done_ = false;
  std::string got_;
  std::thread thread_;
};

// The three ends a save into a named pipe may meet, and what the user must be told for each: a
// pipe nobody reads fails at once with the file-creation error; a reader that reads gets every
// byte, however often the pipe fills; one that takes nothing fails the save with the write error.
enum class PipeEnd { NoReader, ReaderThatReads, ReaderThatTakesNothing };
inline constexpr PipeEnd kPipeEnds[] = {PipeEnd::NoReader, PipeEnd::ReaderThatReads,
                                        PipeEnd::ReaderThatTakesNothing};

inline const char* Describe(PipeEnd end) {
  switch (end) {
  case PipeEnd::NoReader:
    return "no reader";
  case PipeEnd::ReaderThatReads:
    return "a reader that reads";
  case PipeEnd::ReaderThatTakesNothing:
    return "a reader that takes nothing";
  }
  return "";
}

// The message a save into the pipe at path (absolute) must give.
inline std::string ExpectedMessage(PipeEnd end, const std::string& path) {
  switch (end) {
  case PipeEnd::NoReader:
    return "Cannot create file \"" + path + "\". No such device or address";
  case PipeEnd::ReaderThatReads:
    return "(no error)";
  case PipeEnd::ReaderThatTakesNothing:
    return "Stream write error";
  }
  return "";
}

struct PipeSave {
  std::string message; // what save gave
  std::string got;     // what the reader got
  bool stillAPipe;     // the pipe was not replaced by a file
};

// Runs save, which gives its error message or "(no error)", with the given end at the named pipe
// at path.
inline PipeSave SaveIntoPipe(const std::string& path, PipeEnd end,
                             const std::function<std::string()>& save) {
  std::optional<FifoReader> reader;
  if (end != PipeEnd::NoReader)
    reader.emplace(path, end == PipeEnd::ReaderThatReads);
  PipeSave result;
  result.message = reader && !reader->Ok() ? "(no reader could open the pipe)" : save();
  if (reader)
    result.got = reader->Finish();
  struct stat info {};
  result.stillAPipe = lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
  return result;
}

} // namespace test
