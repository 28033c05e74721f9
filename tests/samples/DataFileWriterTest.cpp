#include "samples/DataFileWriter.h"

#include "common/ChildProcess.h"
#include "common/FifoReader.h"
#include "common/SampleFiles.h"
#include "platform/AppError.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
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

std::vector<double> Points(size_t n, double y) {
  return std::vector<double>(n, y);
}

// A folder that permission bits close to writing, with a file in it that anyone may write. The
// superuser is not bound by the bits: the tests drop to an ordinary user in a child first.
class ReadOnlyFolder {
public:
  explicit ReadOnlyFolder(const QTemporaryDir& dir) : folder_(dir.filePath("locked")) {
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                          | QFile::ReadOther | QFile::ExeOther);
    QDir().mkdir(folder_);
    test::WriteAll(Existing(), "old bytes\r\n");
    QFile::setPermissions(QString::fromStdString(Existing()), QFile::ReadOwner | QFile::WriteOwner
                                                                  | QFile::ReadOther
                                                                  | QFile::WriteOther);
    QFile::setPermissions(folder_,
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
  }
  ~ReadOnlyFolder() {
    QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  std::string Existing() const { return (folder_ + "/data.txt").toStdString(); }
  std::string Missing() const { return (folder_ + "/new.txt").toStdString(); }
  QStringList Files() const { return QDir(folder_).entryList(QDir::Files | QDir::Hidden); }

private:
  QString folder_;
};

struct FailedWriteCase {
  const char* name;
  size_t points;       // 10 fit well inside a 16 KiB write buffer, 10,000 do not
  bool readOnlyFolder; // no file can be made beside the target: it is written in place
};

// A failing case is named, not dumped as bytes.
void PrintTo(const FailedWriteCase& c, std::ostream* os) {
  *os << c.name;
}

class FailedWrite : public DataFileWriterTest,
                    public ::testing::WithParamInterface<FailedWriteCase> {};

// Catches a save that fails while writing and still reports success, or destroys the file that
// was there: the old file must keep every byte and no other file may be left behind, whatever
// the size of the save and wherever it is written. A file size limit makes the real write fail,
// for the superuser too.
TEST_P(FailedWrite, ReportsTheErrorAndKeepsTheOldFile) {
  const FailedWriteCase& c = GetParam();
  std::optional<ReadOnlyFolder> locked;
  std::string path = PathOf("precious.txt");
  if (c.readOnlyFolder) {
    locked.emplace(dir_);
    path = locked->Existing();
  } else {
    test::WriteAll(path, "old bytes\r\n");
  }
  const std::vector<double> x = Points(c.points, 0.5);
  const std::vector<double> y = Points(c.points, 123.456);
  const std::string message = test::InChild([&] {
    if (c.readOnlyFolder && !test::DropPrivileges())
      return std::string("(no unprivileged user)");
    if (!test::LimitFileSize(64))
      return std::string("(no file size limit)");
    return MessageOf([&] { samples::DataFileWriter(us_).Write(path, x, y); });
  });
  EXPECT_EQ(message, "Stream write error");
  EXPECT_EQ(test::ReadAll(path), "old bytes\r\n");
  const QStringList files =
      locked ? locked->Files() : QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
  EXPECT_EQ(files, QStringList{QString::fromStdString(path).section('/', -1)});
}

INSTANTIATE_TEST_SUITE_P(Saves, FailedWrite,
                         ::testing::Values(FailedWriteCase{"Small", 10, false},
                                           FailedWriteCase{"Large", 10000, false},
                                           FailedWriteCase{"SmallInPlace", 10, true},
                                           FailedWriteCase{"LargeInPlace", 10000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Catches a name that the file system refuses reported as a write error instead of naming the
// file and the system's reason, or leaving a file behind.
TEST_F(DataFileWriterTest, RefusedNameNamesTheFileAndTheReason) {
  const std::string path = dir_.path().toStdString() + "/" + std::string(300, 'a') + ".txt";
  const double x[] = {0.5};
  const double y[] = {1.0};
  EXPECT_EQ(MessageOf([&] { samples::DataFileWriter(us_).Write(path, x, y); }),
            "Cannot create file \"" + path + "\". File name too long");
  EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Catches a folder closed to writing stopping the save of a file that may be written (it must be
// written in place), or a new file there failing without its full path and the reason.
TEST_F(DataFileWriterTest, ReadOnlyFolderWritesAnExistingFileInPlace) {
  const ReadOnlyFolder locked(dir_);
  const double x[] = {0.5};
  const double y[] = {1.0};
  const std::string existing = locked.Existing();
  const std::string missing = locked.Missing();
  const std::string messages = test::InChild([&] {
    if (!test::DropPrivileges())
      return std::string("(no unprivileged user)");
    return MessageOf([&] { samples::DataFileWriter(us_).Write(existing, x, y); }) + " | "
           + MessageOf([&] { samples::DataFileWriter(us_).Write(missing, x, y); });
  });
  EXPECT_EQ(messages, "(no error) | Cannot create file \"" + missing + "\". Permission denied");
  EXPECT_EQ(test::ReadAll(existing), "08/10/14 12:00:00PM, 1\r\n");
  EXPECT_EQ(locked.Files(), QStringList{"data.txt"});
}

// Catches a save into a named pipe that holds the window, or that cuts its reader's copy short: a
// pipe that nobody reads fails at once with the file-creation error; a reader that reads gets
// every byte, however often the pipe fills; one that takes nothing fails the save with the write
// error after a while. The pipe stays a pipe.
TEST_F(DataFileWriterTest, PipesGetEveryByteWhileTheirReaderReads) {
  const std::string pipe = PathOf("pipe.txt");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::vector<double> x = Points(20000, 0.5);
  const std::vector<double> y = Points(20000, 123.456);
  const std::string bytes = samples::DataFileWriter(us_).BuildBytes(x, y);
  for (const test::PipeEnd end : test::kPipeEnds) {
    SCOPED_TRACE(test::Describe(end));
    const test::PipeSave saved = test::SaveIntoPipe(pipe, end, [&] {
      return MessageOf([&] { samples::DataFileWriter(us_).Write(pipe, x, y); });
    });
    EXPECT_EQ(saved.message, test::ExpectedMessage(end, pipe));
    if (end == test::PipeEnd::ReaderThatReads) {
      EXPECT_TRUE(saved.got == bytes) << "the reader's copy differs from the save";
    }
    EXPECT_TRUE(saved.stillAPipe);
  }
}

// Catches error texts shown with the system's trailing full stop or line break.
TEST(DataFileWriterText, TrimsTheSystemsErrorText) {
  EXPECT_EQ(samples::DataFileWriter::TrimErrorText("Access is denied.\r\n"), "Access is denied");
  EXPECT_EQ(samples::DataFileWriter::TrimErrorText("No space . . "), "No space");
  EXPECT_EQ(samples::DataFileWriter::TrimErrorText(""), "");
}

} // namespace
