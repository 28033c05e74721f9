#include "MainWindowFixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Catches the dialog that "&Open..." and "Save Data As..." share selecting its first filter entry
// again at every use: each use must find the entry that the last use left, whichever command it
// was, and the file chosen last.
TEST_F(MainWindowTest, SharedOpenDialogKeepsTheFilterEntryItsLastUseLeft) {
  const QString kText = QStringLiteral("(*.txt) (*.[tT][xX][tT])");
  const QString kAll = QStringLiteral("All files (*.*) (*)");
  QTemporaryDir dir;
  const struct {
    const char* command;
    QAction* action;
    QString selects; // the entry the user selects, "" for none
    QString shown;   // the entry selected when the dialog opens, as the user sees it
  } uses[] = {
      {"save as", form->mmiSaveAs, kAll, "(*.txt)"},
      {"open", form->mniOpenFile1, "", "All files (*.*)"},
      {"open", form->mniOpenFile1, kText, "All files (*.*)"},
      {"save as", form->mmiSaveAs, "", "(*.txt)"},
  };
  test::FileDialogAnswerer dialogs;
  // An empty file, which opens without a message; the chart is empty, so saving writes nothing.
  const QString chosen = dir.filePath("run.txt");
  ASSERT_TRUE(QFile(chosen).open(QIODevice::WriteOnly));
  for (const auto& use : uses) {
    dialogs.QueueAnswer(chosen, use.selects);
    use.action->trigger();
  }
  EXPECT_TRUE(boxes.Seen().empty());
  ASSERT_EQ(dialogs.Seen().size(), std::size(uses));
  for (std::size_t i = 0; i < std::size(uses); ++i) {
    SCOPED_TRACE(testing::Message() << "use " << i + 1 << ": " << uses[i].command);
    EXPECT_EQ(dialogs.Seen()[i].nameFilters, (QStringList{kText, kAll}));
    EXPECT_EQ(dialogs.Seen()[i].selectedNameFilter, uses[i].shown);
    if (i > 0) {
      EXPECT_EQ(dialogs.Seen()[i].offered, chosen);
    }
  }
}

} // namespace
