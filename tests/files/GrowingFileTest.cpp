// Catches "&Open..." following a file that another program keeps appending to: it was read until
// the file stopped growing (or the disk filled), where the bytes it held when opened are meant.
#include "files/WholeFile.h"

#include "common/SampleFiles.h"

#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace {

TEST(GrowingFile, IsReadAsItWasWhenOpened) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("growing.txt").toStdString();
  // Large enough that reading it takes a while, which the other program uses.
  std::string first;
  for (int i = 0; first.size() < 16 * 1024 * 1024; ++i)
    first += "08/10/14 12:00:00PM, " + std::to_string(i) + "\r\n";
  test::WriteAll(path, first);
  // The other program: once the file is opened, it makes the file 64 MiB longer in small steps,
  // far faster than a reader can copy them.
  constexpr off_t kStep = 256 * 1024;
  const off_t kGrown = static_cast<off_t>(first.size()) + 64 * 1024 * 1024;
  const int writer = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  const int watch = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, path.c_str(), IN_OPEN), 0);
  std::thread grower([&] {
    alignas(inotify_event) char event[sizeof(inotify_event) + 256];
    if (read(watch, event, sizeof event) <= 0)
      return;
    for (off_t size = static_cast<off_t>(first.size()) + kStep; size <= kGrown; size += kStep)
      if (ftruncate(writer, size) != 0)
        return;
  });

  std::string bytes;
  const std::optional<files::FileFailure> failure = files::WholeFile::Read(path, bytes);
  grower.join();
  close(writer);
  close(watch);

  EXPECT_FALSE(failure);
  EXPECT_LT(bytes.size(), static_cast<size_t>(kGrown));
  EXPECT_TRUE(bytes.compare(0, first.size(), first) == 0);
}

} // namespace
