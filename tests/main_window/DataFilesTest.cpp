#include "MainWindowFixture.h"

#include "main_window/CheckBoxColour.h"
#include "platform/DateTime.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/GuardedCall.h"
#include "samples/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <vector>

namespace {

class DataFilesTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    form->fFormatSettings = platform::FormatSettings::EnglishUnitedStates();
    form->fFormatSettings.codeset = "ANSI_X3.4-1968";
  }
  void AddShown(double x, double y) {
    form->SLScope1->Data().AddXYPoint(x, y);
    form->SLScope1->RefreshTick();
  }
  int Points() {
    form->SLScope1->RefreshTick();
    return form->SLScope1->Data().GetDrawSize();
  }
  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // By the path's bytes: the program folder's name need not be valid UTF-8 (ProgramFolderTest
  // runs these tests from such a folder).
  static std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  // The files in the program folder with a default name ("031524-020709PM.txt"). Qt's expression
  // rather than std::regex, whose inlined code gcc warns about when built with the sanitizers.
  static std::vector<std::string> DefaultNameFiles() {
    static const QRegularExpression name(
        QRegularExpression::anchoredPattern(R"([0-9]{6}-[0-9]{6}[AP]M\.txt)"));
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(samples::GetProgramFolder()))
      if (name.match(QString::fromLatin1(entry.path().filename().string())).hasMatch())
        found.push_back(entry.path().string());
    return found;
  }
  static void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // 15 March 2024 00:07:05 as a chart X value.
  double March15() const {
    double date = 0;
    EXPECT_TRUE(platform::TryEncodeDate(2024, 3, 15, date));
    return platform::ComposeDateTime(date, platform::EncodeTime(0, 7, 5, 0)) - form->fBaseValue;
  }

  QTemporaryDir dir;
  test::FileDialogAnswerer dialogs;
};

// "Save Data As..." writes the chart's shown points through the shared dialog, set up at every use.
TEST_F(DataFilesTest, SaveAsWritesTheShownPoints) {
  AddShown(March15(), 312);
  form->SLScope1->Data().AddXYPoint(March15(), 1); // not shown yet: not saved
  const QString path = dir.filePath("run.txt");
  dialogs.QueueAnswer(path);
  form->mmiSaveAs->trigger();
  ASSERT_EQ(dialogs.Seen().size(), 1u);
  EXPECT_EQ(dialogs.Seen()[0].defaultSuffix, "txt");
  EXPECT_EQ(dialogs.Seen()[0].nameFilters.size(), 2);
  EXPECT_EQ(QDir(dialogs.Seen()[0].directory),
            QDir(QString::fromStdString(samples::GetProgramFolder())));
  EXPECT_EQ(dialogs.Seen()[0].acceptMode, QFileDialog::AcceptOpen);
  EXPECT_EQ(Read(path), "03/15/24 12:07:05AM, 312\r\n");
  EXPECT_FALSE(form->fBackingUp.load());
  EXPECT_FALSE(platform::IsBusyCursor());

  // "&Open..." offers the file chosen last by "Save Data As...".
  boxes.QueueAnswer(platform::BoxAnswer::Yes);
  dialogs.QueueAnswer(std::nullopt);
  form->mniOpenFile1->trigger();
  EXPECT_EQ(dialogs.Seen()[1].offered, path);
}

// An empty chart writes no file, whatever the command, and leaves the busy state clear.
TEST_F(DataFilesTest, EmptyChartWritesNothing) {
  const QString path = dir.filePath("empty.txt");
  dialogs.QueueAnswer(path);
  form->mmiSaveAs->trigger();
  form->mmiSaveToDefaultFilename->trigger();
  form->timerBackup->Tick();
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(DefaultNameFiles().empty());
  EXPECT_FALSE(form->fBackingUp.load());
  EXPECT_FALSE(platform::IsBusyCursor());
}

// Ctrl+S and the hourly tick write under the default name in the program folder.
TEST_F(DataFilesTest, DefaultNameSaves) {
  AddShown(March15(), 312);
  for (const std::string& old : DefaultNameFiles())
    std::filesystem::remove(old);
  form->mmiSaveToDefaultFilename->trigger();
  EXPECT_TRUE(boxes.Seen().empty());
  std::vector<std::string> saved = DefaultNameFiles();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(ReadBytes(saved[0]), "03/15/24 12:07:05AM, 312\r\n");
  std::filesystem::remove(saved[0]);

  form->timerBackup->Tick();
  saved = DefaultNameFiles();
  ASSERT_EQ(saved.size(), 1u);
  std::filesystem::remove(saved[0]);
}

// A save that cannot create its file shows the path and the reason, keeps every point and
// clears the busy state.
TEST_F(DataFilesTest, FailedSaveKeepsThePoints) {
  AddShown(March15(), 312);
  const QString path = dir.filePath("missing/run.txt");
  dialogs.QueueAnswer(path);
  platform::RunGuarded([&] { form->mmiSaveAs->trigger(); });
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_TRUE(boxes.Seen()[0].text.startsWith("Cannot create file \"" + path + "\". "))
      << boxes.Seen()[0].text.toStdString();
  EXPECT_EQ(Points(), 1);
  EXPECT_FALSE(form->fBackingUp.load());
  EXPECT_FALSE(platform::IsBusyCursor());
}

// "&Open..." asks only when points are shown, and only Yes goes on.
TEST_F(DataFilesTest, OpenAsksBeforeDiscarding) {
  AddShown(1, 2);
  for (const auto answer : {platform::BoxAnswer::No, platform::BoxAnswer::Cancel}) {
    boxes.QueueAnswer(answer);
    form->mniOpenFile1->trigger();
    EXPECT_EQ(Points(), 1);
  }
  EXPECT_TRUE(dialogs.Seen().empty());

  // Yes, then a cancelled dialog: an empty chart and collecting stopped.
  form->cbFilter->setChecked(true);
  form->cbCollectData->click();
  ASSERT_TRUE(form->timerSample->Enabled());
  boxes.Clear();
  boxes.QueueAnswer(platform::BoxAnswer::Yes);
  dialogs.QueueAnswer(std::nullopt);
  form->mniOpenFile1->trigger();
  EXPECT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(Points(), 0);
  EXPECT_FALSE(form->cbCollectData->isChecked());
  EXPECT_FALSE(form->timerSample->Enabled());
  EXPECT_EQ(CheckBoxColour(form->cbCollectData), kColourRed);

  // An empty chart: no question; an unchecked box keeps its colour (its handler does not run).
  SetCheckBoxColour(form->cbCollectData, Qt::blue);
  boxes.Clear();
  dialogs.QueueAnswer(std::nullopt);
  form->mniOpenFile1->trigger();
  EXPECT_TRUE(boxes.Seen().empty());
  EXPECT_EQ(CheckBoxColour(form->cbCollectData), QColor(Qt::blue));
}

// Loading adds one point per line in file order; a failing line stops there and the points before
// it stay; a file that cannot be opened (missing, or a pipe) adds nothing. The busy flag is clear
// afterwards.
TEST_F(DataFilesTest, OpenLoadsLinesUntilOneFails) {
  const struct {
    const char* name;
    QByteArray bytes;
    int points;
    const char* error; // start of the error box's text, or nullptr
  } cases[] = {
      {"good.txt", "03/15/24 12:07:05AM, 312\r\n03/14/24 02:07:09PM, 285.5\r\n", 2, nullptr},
      {"bad.txt", "03/15/24 12:07:05AM, 312\nno comma\n03/15/24 12:07:06AM, 1\n", 1,
       "'' is not a valid date and time."}, // no comma: the date-time text is empty
      {"missing.txt", QByteArray(), 0, "Cannot open file \""},
      {"pipe.txt", QByteArray(), 0, "Cannot open file \""}, // must not wait for a writer
  };
  ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("pipe.txt")).constData(), 0600), 0);
  for (const auto& c : cases) {
    const QString path = dir.filePath(c.name);
    if (!c.bytes.isEmpty())
      Write(path, c.bytes);
    boxes.Clear();
    boxes.QueueAnswer(platform::BoxAnswer::Yes);
    dialogs.QueueAnswer(path);
    platform::RunGuarded([&] { form->mniOpenFile1->trigger(); });
    EXPECT_EQ(Points(), c.points) << c.name;
    EXPECT_FALSE(form->fBackingUp.load());
    const auto errors = std::count_if(boxes.Seen().begin(), boxes.Seen().end(), [](const auto& b) {
      return b.kind == platform::BoxKind::Error;
    });
    if (c.error) {
      ASSERT_EQ(errors, 1) << c.name;
      EXPECT_TRUE(boxes.Seen().back().text.startsWith(c.error))
          << boxes.Seen().back().text.toStdString();
    } else {
      EXPECT_EQ(errors, 0) << c.name;
    }
  }
  // The good file's points, in file order, at the times written.
  const QString good = dir.filePath("good.txt");
  boxes.QueueAnswer(platform::BoxAnswer::Yes);
  dialogs.QueueAnswer(good);
  form->mniOpenFile1->trigger();
  ASSERT_EQ(Points(), 2);
  double x[2], y[2];
  form->SLScope1->Data().GetDrawXYData(x, y);
  EXPECT_NEAR(x[0], March15(), 1e-9);
  EXPECT_GT(x[0], x[1]) << "file order, not time order";
  EXPECT_EQ(y[1], 285.5);
}

} // namespace
