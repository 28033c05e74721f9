#include "chart/view/ScopeChart.h"
#include "platform/AppError.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "common/FifoReader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class SaveToJpegTest : public ::testing::Test {
protected:
  SaveToJpegTest() {
    chart.resize(835, 280);
    chart.show();
    QApplication::processEvents();
    for (int i = 0; i < 50; ++i)
      chart.Data().AddXYPoint(i / 10.0, 100 + (i % 7) * 10);
    chart.RefreshTick();
  }

  QByteArray Read(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir dir;
  ScopeChart chart;
};

// Catches a progressive or non-JFIF file, a picture of the wrong size, an extension added to the
// name, and an old file's tail left behind after the new picture.
TEST_F(SaveToJpegTest, WritesABaselineJfifOfTheChartsSizeUnderExactlyThatName) {
  const QString name = dir.filePath(QStringLiteral("plot"));
  {
    QFile old(name);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(2'000'000, 'x'));
  }
  chart.SaveToJpeg(name);

  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("plot")});
  const QByteArray bytes = Read(name);
  ASSERT_GT(bytes.size(), 4);
  EXPECT_TRUE(bytes.startsWith(QByteArray("\xFF\xD8\xFF\xE0", 4)));
  EXPECT_EQ(bytes.mid(6, 5), QByteArray("JFIF\0", 5));
  EXPECT_TRUE(bytes.contains(QByteArray("\xFF\xC0", 2))) << "baseline frame";
  EXPECT_FALSE(bytes.contains(QByteArray("\xFF\xC2", 2))) << "progressive frame";
  EXPECT_TRUE(bytes.endsWith(QByteArray("\xFF\xD9", 2))) << "nothing of the old file after it";

  QImage picture;
  ASSERT_TRUE(picture.loadFromData(bytes, "JPEG"));
  EXPECT_EQ(picture.size(), QSize(835, 280));
  EXPECT_FALSE(picture.isGrayscale());
}

// Catches a missing or wrong message when the file cannot be created (the full path and the
// system's reason without a full stop), a file made elsewhere, and a failed write reported as
// success.
TEST_F(SaveToJpegTest, FailuresThrowTheMessages) {
  const QString missing = dir.filePath(QStringLiteral("no-such-folder/chart.jpg"));
  try {
    chart.SaveToJpeg(missing);
    FAIL() << "no error";
  } catch (const platform::AppError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot create file \"" + missing.toStdString() + "\". No such file or directory");
  }

  // A relative name is reported with its full path.
  const QString cwd = QDir::currentPath();
  QDir::setCurrent(dir.path());
  try {
    chart.SaveToJpeg(QStringLiteral("no-such-folder/plot"));
    FAIL() << "no error";
  } catch (const platform::AppError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot create file \""
                  + dir.filePath(QStringLiteral("no-such-folder/plot")).toStdString()
                  + "\". No such file or directory");
  }
  QDir::setCurrent(cwd);
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

  // /dev/full opens and then refuses every write.
  if (QFile::exists(QStringLiteral("/dev/full"))) {
    try {
      chart.SaveToJpeg(QStringLiteral("/dev/full"));
      FAIL() << "no error";
    } catch (const platform::AppError& e) {
      EXPECT_STREQ(e.what(), "Stream write error");
    }
  }
}

// Catches the window freezing on a pipe, or the picture cut short: a pipe that nobody reads must
// fail at once with the file-creation error and the system's reason, not hold the window in open
// until a reader comes; a reader that reads must get the whole picture, however often the pipe
// fills; a reader that takes nothing must fail with the write error, not hold the window in
// write. The pipe stays a pipe.
TEST_F(SaveToJpegTest, PipesAreNeverWaitedOnWithoutAReaderThatReads) {
  const QString pipe = dir.filePath(QStringLiteral("pipe.jpg"));
  const QByteArray pipePath = QFile::encodeName(pipe);
  ASSERT_EQ(mkfifo(pipePath.constData(), 0600), 0);
  for (const test::PipeEnd end : test::kPipeEnds) {
    SCOPED_TRACE(test::Describe(end));
    // The reader's pipe is the smallest: the picture cannot fit in it.
    const test::PipeSave saved = test::SaveIntoPipe(pipePath.toStdString(), end, [&] {
      try {
        chart.SaveToJpeg(pipe);
      } catch (const platform::AppError& e) {
        return std::string(e.what());
      }
      return std::string("(no error)");
    });
    EXPECT_EQ(saved.message, test::ExpectedMessage(end, pipe.toStdString()));
    if (end == test::PipeEnd::ReaderThatReads) {
      const QImage picture = QImage::fromData(QByteArray::fromStdString(saved.got), "JPG");
      EXPECT_EQ(picture.size(), chart.size()) << saved.got.size() << " bytes came through the pipe";
    }
    EXPECT_TRUE(saved.stillAPipe);
  }
}

} // namespace
