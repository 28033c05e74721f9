#include "MainWindowFixture.h"

#include "platform/ui/FileDialogs.h"
#include "platform/ui/GuardedCall.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

class ChartHandlersTest : public MainWindowTest {
protected:
  int Points() {
    form->SLScope1->RefreshTick();
    return form->SLScope1->Data().GetDrawSize();
  }
  test::FileDialogAnswerer dialogs;
};

// Only Yes discards the chart's points; the box asks also when the chart is empty.
TEST_F(ChartHandlersTest, ClearDataOnlyOnYes) {
  const struct {
    platform::BoxAnswer answer;
    int left;
  } cases[] = {{platform::BoxAnswer::No, 2},
               {platform::BoxAnswer::Cancel, 2},
               {platform::BoxAnswer::Yes, 0},
               {platform::BoxAnswer::Yes, 0}};
  form->SLScope1->Data().AddXYPoint(1, 10);
  form->SLScope1->Data().AddXYPoint(2, 20);
  for (const auto& c : cases) {
    boxes.Clear();
    boxes.QueueAnswer(c.answer);
    form->btnClearData->click();
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].kind, platform::BoxKind::Confirm);
    EXPECT_EQ(boxes.Seen()[0].caption, "Confirm");
    EXPECT_EQ(boxes.Seen()[0].text, "Discard current chart data?");
    EXPECT_EQ(Points(), c.left);
  }
}

// Every press chooses the navigation for the drag that follows: Shift zooms, otherwise pan.
TEST_F(ChartHandlersTest, PressChoosesZoomOrPan) {
  form->SLScope1MouseDown(Qt::RightButton, Qt::ShiftModifier, 0, 0);
  EXPECT_EQ(form->SLScope1->NavigateMode(), chart::NavigateMode::nmZoom);
  form->SLScope1MouseDown(Qt::LeftButton, Qt::ControlModifier, 0, 0);
  EXPECT_EQ(form->SLScope1->NavigateMode(), chart::NavigateMode::nmPan);
}

// Axis labels add the base date-time back: a whole day is a date alone, a millisecond more
// brings the time.
TEST_F(ChartHandlersTest, AxisLabelsShowTheDateTime) {
  const QString midnight = form->SLScope1XAxisCustomLabel(3.0);
  EXPECT_FALSE(midnight.isEmpty());
  EXPECT_FALSE(midnight.contains(' ')) << midnight.toStdString();
  const QString later = form->SLScope1XAxisCustomLabel(3.0 + 1.0 / 86400000);
  EXPECT_TRUE(later.startsWith(midnight + ' ')) << later.toStdString();
  EXPECT_EQ(form->SLScope1XAxisCustomLabel(3.25), form->SLScope1XAxisCustomLabel(3.25));
}

// The picture goes to exactly the name chosen; a blank name or Cancel writes nothing; a file
// that cannot be created reaches the error box.
TEST_F(ChartHandlersTest, SaveChartAsJpeg) {
  QTemporaryDir dir;
  const QString plot = dir.filePath("plot");
  dialogs.QueueAnswer(plot);
  form->mmiSaveAsJPG->trigger();
  ASSERT_EQ(dialogs.Seen().size(), 1u);
  EXPECT_EQ(dialogs.Seen()[0].title, "Save as JPG");
  EXPECT_EQ(dialogs.Seen()[0].nameFilters, QStringList{"JPG files (*.jpg)"});
  EXPECT_EQ(dialogs.Seen()[0].defaultSuffix, "");
  EXPECT_TRUE(dialogs.Seen()[0].confirmOverwrite);
  EXPECT_TRUE(QFile::exists(plot)) << "a name without .jpg stays without it";
  EXPECT_FALSE(QFile::exists(plot + ".jpg"));
  EXPECT_EQ(QImageReader(plot).format(), "jpeg");

  dialogs.QueueAnswer(std::nullopt);
  form->mmiSaveAsJPG->trigger();
  EXPECT_EQ(dialogs.Seen()[1].offered, plot) << "the dialog offers the name chosen last";

  dialogs.QueueAnswer(QStringLiteral(" \t"));
  form->mmiSaveAsJPG->trigger();
  EXPECT_TRUE(boxes.Seen().empty());

  const QString missing = dir.filePath("no/such/folder/plot.jpg");
  dialogs.QueueAnswer(missing);
  platform::RunGuarded([&] { form->mmiSaveAsJPG->trigger(); });
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_TRUE(boxes.Seen()[0].text.startsWith("Cannot create file \"" + missing + "\". "))
      << boxes.Seen()[0].text.toStdString();
  EXPECT_FALSE(QFile::exists(missing));
}

// Catches the dialog offering the last chosen name with its extension swapped for the filter's
// (after "chart.png" it offered "chart.jpg"): it must offer the name exactly as it was chosen.
TEST_F(ChartHandlersTest, JpegDialogOffersTheNameChosenLastAsItWas) {
  QTemporaryDir dir;
  for (const char* name : {"chart.png", "chart.jpg", "plot", "chart.JPG", "chart.jpeg"}) {
    SCOPED_TRACE(name);
    const QString chosen = dir.filePath(QString::fromLatin1(name));
    dialogs.QueueAnswer(chosen);
    form->mmiSaveAsJPG->trigger();
    EXPECT_TRUE(QFile::exists(chosen));
    dialogs.QueueAnswer(std::nullopt);
    form->mmiSaveAsJPG->trigger();
    EXPECT_EQ(dialogs.Seen().back().offered, chosen);
    EXPECT_EQ(dialogs.Seen().back().nameFilters, QStringList{"JPG files (*.jpg)"});
  }
}

// Catches the focus frame missing from a picture saved through the dialog while the chart has the
// focus: the real dialog takes the window's activation with it, and the window must have it back,
// with the focus on the chart, before the picture is drawn. The picture must be the one the
// focused chart gives without a dialog, and that one must differ from the chart's without focus.
TEST_F(ChartHandlersTest, PictureThroughTheDialogShowsTheFocusFrame) {
  QTemporaryDir dir;
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  form->btnClearData->setFocus();
  const QString unfocused = dir.filePath("unfocused.jpg");
  form->SLScope1->SaveToJpeg(unfocused);
  form->SLScope1->setFocus();
  ASSERT_TRUE(form->SLScope1->hasFocus());
  const QString focused = dir.filePath("focused.jpg");
  form->SLScope1->SaveToJpeg(focused);
  ASSERT_TRUE(QImage(focused) != QImage(unfocused)) << "the focus frame shows in the picture";

  const QString throughDialog = dir.filePath("dialog.jpg");
  const auto answerer = platform::SetFileDialogInterceptor({}); // the real dialog
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      ADD_FAILURE() << "no file dialog open";
      return;
    }
    dialog->selectFile(throughDialog);
    QMetaObject::invokeMethod(dialog, &QDialog::accept);
    if (dialog->isVisible())
      dialog->reject(); // never leaves the test waiting for a user
  });
  form->mmiSaveAsJPG->trigger();
  platform::SetFileDialogInterceptor(answerer);
  EXPECT_TRUE(QImage(throughDialog) == QImage(focused)) << "the picture lacks the focus frame";
  EXPECT_TRUE(form->SLScope1->hasFocus());
}

} // namespace
