#pragma once
// Runs a piece of a test in a forked child, for what binds a whole process and must not bind the
// test runner: a file size limit, another user id. The child's result comes back as a text.
#include <cerrno>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

// What fn returned in the child, or a text saying how the child failed.
inline std::string InChild(const std::function<std::string()>& fn) {
  int out[2];
  if (pipe(out) != 0)
    return "(no pipe)";
  const pid_t pid = fork();
  if (pid < 0)
    return "(no fork)";
  if (pid == 0) {
    close(out[0]);
    std::string result;
    try {
      result = fn();
    } catch (...) {
      result = "(exception in the child)";
    }
    const char* data = result.data();
    size_t left = result.size();
    while (left > 0) {
      const ssize_t put = write(out[1], data, left);
      if (put <= 0)
        break;
      data += put;
      left -= static_cast<size_t>(put);
    }
    _exit(0);
  }
  close(out[1]);
  std::string result;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      break;
    result.append(buffer, static_cast<size_t>(got));
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "(the child died)";
  return result;
}

// In the child: files may grow to `bytes` at most. That a write beyond fails with EFBIG rather
// than ending the process is the program's own start-up's doing (platform::Application, which the
// test runner's main constructs and the child inherits), so it is not set here.
inline bool LimitFileSize(rlim_t bytes) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = bytes;
  return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// The user "nobody", whom permission bits bind.
inline constexpr uid_t kUnprivilegedId = 65534;

// In the child: gives up the superuser's rights, so that permission bits bind as they bind a
// user. A user who is not the superuser is bound already.
inline bool DropPrivileges() {
  if (geteuid() != 0)
    return true;
  return setgroups(0, nullptr) == 0 && setgid(kUnprivilegedId) == 0 && setuid(kUnprivilegedId) == 0;
}

} // namespace test
