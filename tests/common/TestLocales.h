#pragma once
// Real locales for tests. The machine may hold only the C locales, so the few a test needs are
// compiled with localedef (Debian package "locales") into a folder of the build, once for all
// test runs, and LOCPATH points the C library there. A missing localedef or a failed build fails
// the test with the reason; it never skips. A zone of the tests' choosing comes with them, for
// the texts that a zone could change.
//
// Header only, so that plain and GUI test runners can share it. Not thread-safe: call it from the
// test's own thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <locale.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace test {

namespace detail {

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_)
      old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() { Restore(); }
  void Restore() {
    if (restored_)
      return;
    restored_ = true;
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  const char* name_;
  bool had_ = false;
  bool restored_ = false;
  std::string old_;
};

// True when the C library loads `name` from `folder`. The C library keeps the answer for the
// rest of the process, a "no" included: ask only once the locale's folder is complete.
inline bool Loads(const std::string& folder, const std::string& name) {
  ScopedEnv locpath("LOCPATH", folder);
  const locale_t loc = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0))
    return false;
  freelocale(loc);
  return true;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts `localedef -i <source> -f <character map> <folder>` for the locale `name` ("de_DE.UTF-8":
// the source, a full stop, the character map), its output going to `log`. Returns the process,
// or -1 with the reason in `failure`.
inline pid_t StartLocaledef(const std::string& name, const std::string& folder,
                            const std::string& log, std::string& failure) {
  const size_t dot = name.find('.');
  std::vector<std::string> args = {"localedef",
                                   "-i",
                                   name.substr(0, dot),
                                   "-f",
                                   dot == std::string::npos ? "UTF-8" : name.substr(dot + 1),
                                   folder};
  std::vector<char*> argv;
  for (std::string& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, "localedef", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    failure = "cannot run localedef (" + std::string(std::strerror(error))
              + "); install the Debian package \"locales\"";
    return -1;
  }
  return pid;
}

} // namespace detail

// Every locale the tests run under: day first with "." and a comma decimal; weekday first
// (the four whose date pattern puts a comma after the weekday); year first with a comma
// decimal; East Asian year, month and day signs; a codeset other than UTF-8.
inline const std::vector<std::string> kTestLocales = {
    "de_DE.UTF-8", "en_PH.UTF-8", "en_HK.UTF-8", "eu_ES.UTF-8",
    "mt_MT.UTF-8", "hu_HU.UTF-8", "ja_JP.UTF-8", "el_GR.ISO-8859-7"};

// The folder that holds the compiled locales `names` ("de_DE.UTF-8", "el_GR.ISO-8859-7"),
// building those it does not hold yet, side by side. A lock on the folder keeps test runners
// that start together from building the same locale twice; each locale is built into a folder
// of its own and renamed once complete, so a build stopped half-way never passes for a locale.
// Returns an empty string after adding a test failure.
inline std::string CompiledLocales(const std::vector<std::string>& names = kTestLocales) {
  const std::string folder = ORVELLA_TEST_LOCALES;
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  const int lock = open((folder + "/.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock < 0 || flock(lock, LOCK_EX) != 0) {
    ADD_FAILURE() << "cannot lock " << folder << ": " << std::strerror(errno);
    if (lock >= 0)
      close(lock);
    return {};
  }

  std::vector<std::pair<std::string, pid_t>> builds;
  std::string failures;
  for (const std::string& name : names) {
    if (std::filesystem::is_directory(folder + "/" + name))
      continue;
    const std::string building = folder + "/.building-" + name;
    std::filesystem::remove_all(building, ignored);
    std::string failure;
    const pid_t pid = detail::StartLocaledef(name, building, building + ".log", failure);
    if (pid < 0) {
      failures += failure + "\n";
      break;
    }
    builds.emplace_back(name, pid);
  }
  for (const auto& [name, pid] : builds) {
    int status = 0;
    waitpid(pid, &status, 0);
    const std::string building = folder + "/.building-" + name;
    const std::string target = folder + "/" + name;
    std::error_code renamed;
    std::filesystem::rename(building, target, renamed);
    // localedef answers 1 for warnings it could not help; what counts is a locale that loads.
    if (renamed || !detail::Loads(folder, name)) {
      failures += "localedef did not build " + name + " (exit status "
                  + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + "):\n"
                  + detail::ReadText(building + ".log") + "\n";
      std::filesystem::remove_all(building, ignored);
      std::filesystem::remove_all(target, ignored);
    }
    std::filesystem::remove(building + ".log", ignored);
  }
  close(lock);
  if (!failures.empty()) {
    ADD_FAILURE() << failures;
    return {};
  }
  return folder;
}

// Runs the rest of a scope as the program runs in locale `name`: LOCPATH at the compiled
// locales, LC_ALL set to `name` in the environment, and the process's locale set from the
// environment, as QApplication does at start. Everything is put back at the end of the scope.
// ok() is false (and the test has failed) when the locale could not be made or set.
class ScopedLocale {
public:
  explicit ScopedLocale(const std::string& name)
      : folder_(CompiledLocales(WithTestLocales(name))), locpath_("LOCPATH", folder_),
        lcAll_("LC_ALL", name), previous_(std::setlocale(LC_ALL, nullptr)) {
    if (folder_.empty())
      return;
    ok_ = std::setlocale(LC_ALL, "") != nullptr;
    if (!ok_)
      ADD_FAILURE() << "setlocale(LC_ALL, \"\") refused " << name << " from " << folder_
                    << " (built by another C library? remove the folder to build it again)";
  }
  ~ScopedLocale() {
    // The environment first: the locale set before may live where LOCPATH hides it.
    lcAll_.Restore();
    locpath_.Restore();
    std::setlocale(LC_ALL, previous_.c_str());
  }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

  bool ok() const { return ok_; }

private:
  // All of them at once, so that the first test to ask builds them side by side.
  static std::vector<std::string> WithTestLocales(const std::string& name) {
    std::vector<std::string> names = kTestLocales;
    if (std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(name);
    return names;
  }

  std::string folder_;
  detail::ScopedEnv locpath_;
  detail::ScopedEnv lcAll_;
  std::string previous_;
  bool ok_ = false;
};

// Runs the rest of a scope in the zone `tz` ("Europe/London"), set as the program finds it, in
// the environment, and read again by the C library; the zone before is put back at the end.
class ScopedZone {
public:
  explicit ScopedZone(const std::string& tz) : tz_("TZ", tz) { tzset(); }
  ~ScopedZone() {
    tz_.Restore();
    tzset();
  }
  ScopedZone(const ScopedZone&) = delete;
  ScopedZone& operator=(const ScopedZone&) = delete;

private:
  detail::ScopedEnv tz_;
};

} // namespace test
