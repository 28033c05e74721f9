#include "samples/DataFileWriter.h"

#include "SampleFiles.h"
#include "platform/AppError.h"

#include <QDir>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using platform::kBaseDateTime;

class DataFileWriterTest : public ::testing::Test {
protected:
  std::string PathOf(const char* name) const { return dir_.filePath(name).toStdString(); }

  QTemporaryDir dir_;
  platform::FormatSettings us_ = platform::FormatSettings::EnglishUnitedStates();
};

// Catches any byte of the file differing from the documented example: fields, separators, value
// digits, CR LF after every line, nothing before or after.
TEST_F(DataFileWriterTest, WritesTheWorkedExampleByteForByte) {
  const std::vector<double> x = {test::At(2024, 3, 15, 0, 7, 5) - kBaseDateTime,
                                 test::At(2024, 3, 15, 14, 7, 9, 400) - kBaseDateTime};
  const std::vector<double> y = {312.0, 2000.0 / 7.0};
  const std::string path = PathOf("example.txt");
  samples::DataFileWriter(us_).Write(path, x, y);
  EXPECT_EQ(test::ReadAll(path), test::ReadAll(ORVELLA_TEST_DATA "/worked_example.txt"));
}

struct BytesCase {
  const char* name;
  platform::FormatSettings settings;
  double y;
  std::string bytes;
};

platform::FormatSettings With(void (*change)(platform::FormatSettings&)) {
  auto s = platform::FormatSettings::EnglishUnitedStates();
  change(s);
  return s;
}

// Catches a missing or extra mark, a wrong decimal separator, and characters of the user's texts
// encoded wrongly for the codeset.
TEST_F(DataFileWriterTest, EncodesOneLinePerPointForTheLocale) {
  const double x = test::At(2024, 3, 15, 14, 7, 9) - kBaseDateTime;
  const BytesCase cases[] = {
      {"one point, one line", us_, 312.0, "03/15/24 02:07:09PM, 312\r\n"},
      {"UTF-8 codeset", With([](auto& s) { s.codeset = "UTF-8"; }), 312.0,
       "\xEF\xBB\xBF"
       "03/15/24 02:07:09PM, 312\r\n"},
      {"comma decimal", With([](auto& s) { s.decimalSeparator = ","; }), 312.5,
       "03/15/24 02:07:09PM, 312,5\r\n"},
      {"empty AM/PM", With([](auto& s) { s.amText = s.pmText = ""; }), -0.5,
       "03/15/24 02:07:09PM, -0.5\r\n"},
      {"Latin-1 texts", With([](auto& s) {
         s.codeset = "ISO-8859-1";
         s.pmText = "p.\xC3\xA9";
       }),
       1e20, "03/15/24 02:07:09p.\xE9, 1E20\r\n"},
      {"not in the codeset", With([](auto& s) {
         s.codeset = "ISO-8859-1";
         s.pmText = "\xE5\x8D\x88\xE5\x90\x8E";
       }),
       1.5e-7, "03/15/24 02:07:09??, 1.5E-7\r\n"},
  };
  for (const auto& c : cases) {
    const double xs[] = {x};
    const double ys[] = {c.y};
    EXPECT_EQ(samples::DataFileWriter(c.settings).BuildBytes(xs, ys), c.bytes) << c.name;
  }
}

// Catches an empty chart creating or emptying a file.
TEST_F(DataFileWriterTest, NoPointsWritesNoFile) {
  const std::string fresh = PathOf("fresh.txt");
  samples::DataFileWriter(us_).Write(fresh, {}, {});
  EXPECT_FALSE(QFile::exists(QString::fromStdString(fresh)));
  const std::string existing = PathOf("existing.txt");
  test::WriteAll(existing, "keep");
  samples::DataFileWriter(us_).Write(existing, {}, {});
  EXPECT_EQ(test::ReadAll(existing), "keep");
}

// Catches an existing file being replaced without asking (a save onto it must replace it).
TEST_F(DataFileWriterTest, ReplacesAnExistingFile) {
  const std::string path = PathOf("old.txt");
  test::WriteAll(path, std::string(1000, 'x'));
  const double x[] = {0.5};
  const double y[] = {1.0};
  samples::DataFileWriter(us_).Write(path, x, y);
  EXPECT_EQ(test::ReadAll(path), "08/10/14 12:00:00PM, 1\r\n");
}

std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const platform::AppError& e) {
    return e.what();
  }
  return "(no error)";
}

// Catches a missing folder not reported with the file's full path and the system's reason.
TEST_F(DataFileWriterTest, MissingFolderNamesTheFullPath) {
  const std::string path = PathOf("missing/data.txt");
  const double x[] = {0.5};
  const double y[] = {1.0};
  EXPECT_EQ(MessageOf([&] { samples::DataFileWriter(us_).Write(path, x, y); }),
            "Cannot create file \"" + path + "\". No such file or directory");
}

// Catches an unwritable folder failing silently or without the full path.
TEST_F(DataFileWriterTest, ReadOnlyFolderNamesTheFullPath) {
  if (geteuid() == 0)
    GTEST_SKIP() << "folder permissions do not bind the superuser";
  const QString folder = dir_.filePath("locked");
  ASSERT_TRUE(QDir().mkdir(folder));
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
  const std::string path = (folder + "/data.txt").toStdString();
  const double x[] = {0.5};
  const double y[] = {1.0};
  EXPECT_EQ(MessageOf([&] { samples::DataFileWriter(us_).Write(path, x, y); }),
            "Cannot create file \"" + path + "\". Permission denied");
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Catches a save that fails while writing destroying the file that was there: the previous file
// must survive whole, and no temporary file may be left behind. The write is made to fail by a
// file size limit, which binds every user.
TEST_F(DataFileWriterTest, FailedWriteKeepsTheExistingFile) {
  const std::string path = PathOf("precious.txt");
  test::WriteAll(path, "precious data\r\n");
  const std::vector<double> x(10000, 0.5);
  const std::vector<double> y(10000, 123.456);

  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string message = MessageOf([&] { samples::DataFileWriter(us_).Write(path, x, y); });
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(message, "Stream write error");
  EXPECT_EQ(test::ReadAll(path), "precious data\r\n");
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"precious.txt"});
}

// Catches error texts shown with the system's trailing full stop or line break.
TEST(DataFileWriterText, TrimsTheSystemsErrorText) {
  EXPECT_EQ(samples::DataFileWriter::TrimErrorText("Access is denied.\r\n"), "Access is denied");
  EXPECT_EQ(samples::DataFileWriter::TrimErrorText("No space . . "), "No space");
  EXPECT_EQ(samples::DataFileWriter::TrimErrorText(""), "");
}

} // namespace
