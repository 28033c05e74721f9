#include "MainWindowFixture.h"

#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QRubberBand>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTemporaryDir>
#include <QTest>

namespace {

int Along(const QSplitter* splitter, QSize size) {
  return splitter->orientation() == Qt::Horizontal ? size.width() : size.height();
}

struct DragCase {
  const char* name;
  bool chart; // Splitter1 (upper area over pnlChart), or else Splitter2 (pnlVideo, pnlTopRight)
  int offset; // how far the mouse moves from the press, towards the resized panel
  int expectedPanel; // pnlChart's height or pnlTopRight's width after the release
};

void PrintTo(const DragCase& c, std::ostream* os) {
  *os << c.name;
}

class SplitterDragTest : public MainWindowTest, public ::testing::WithParamInterface<DragCase> {
protected:
  QSplitter* TheSplitter() const { return GetParam().chart ? form->Splitter1 : form->Splitter2; }
  QWidget* Area() const { return GetParam().chart ? form->Splitter2 : form->pnlVideo; }
  QWidget* Panel() const {
    return GetParam().chart ? static_cast<QWidget*>(form->pnlChart) : form->pnlTopRight;
  }
};

// Splitter1 could close the whole upper area and Splitter2 leave the video panel a few pixels
// wide. A drag must stop where the area on the other side keeps 30 pixels, close the chart panel
// where it would keep 30 or less, never take the right panel below 450, and change nothing until
// the button is released, a line showing the new border meanwhile.
TEST_P(SplitterDragTest, DragFollowsTheRules) {
  const DragCase& c = GetParam();
  QSplitter* splitter = TheSplitter();
  const int areaBefore = Along(splitter, Area()->size());
  const int panelBefore = Along(splitter, Panel()->size());
  ASSERT_EQ(areaBefore, c.chart ? 325 : 384);
  ASSERT_EQ(panelBefore, c.chart ? 282 : 450);
  const int total = areaBefore + panelBefore;

  QSplitterHandle* handle = splitter->handle(1);
  const QPoint press = handle->rect().center();
  const QPoint to =
      press
      + (splitter->orientation() == Qt::Horizontal ? QPoint(c.offset, 0) : QPoint(0, c.offset));
  QTest::mousePress(handle, Qt::LeftButton, {}, press);
  QTest::mouseMove(handle, to);

  // While the button is down only the line moves, to the border that the release will make.
  EXPECT_EQ(Along(splitter, Panel()->size()), panelBefore);
  const QPointer<QRubberBand> line = splitter->findChild<QRubberBand*>();
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->isVisible());
  const int border = total - c.expectedPanel; // where the handle will start
  const QRect band = line->geometry();
  const int bandFrom = splitter->orientation() == Qt::Horizontal ? band.left() : band.top();
  const int bandTo = splitter->orientation() == Qt::Horizontal ? band.right() : band.bottom();
  EXPECT_LE(bandFrom, border + 1);
  EXPECT_GE(bandTo, border + 1);

  QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(line.isNull() || !line->isVisible()) << "the line goes with the release";
  EXPECT_EQ(Along(splitter, Panel()->size()), c.expectedPanel);
  EXPECT_EQ(Along(splitter, Area()->size()), total - c.expectedPanel);
}

// Moving towards the panel shrinks it: 325 + 282 = 607 pixels share the upper area and the chart
// panel, 384 + 450 = 834 the video panel and the right panel.
INSTANTIATE_TEST_SUITE_P(
    Drags, SplitterDragTest,
    ::testing::Values(DragCase{"ChartGrowsBy100", true, -100, 382},
                      DragCase{"ChartStopsAt30AboveIt", true, -1000, 577},
                      DragCase{"ChartOnePixelShortOfTheStop", true, -294, 576},
                      DragCase{"ChartKeeps31", true, 251, 31},
                      DragCase{"ChartClosesAt30", true, 252, 0},
                      DragCase{"ChartClosesFarDown", true, 1000, 0},
                      DragCase{"RightPanelGrowsBy50", false, -50, 500},
                      DragCase{"RightPanelStopsAt30FromTheLeft", false, -1000, 804},
                      DragCase{"RightPanelNotBelow450", false, 100, 450},
                      DragCase{"RightPanelNotClosed", false, 1000, 450}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

// A closed chart panel opens again when its handle is dragged back up, and a press and release
// without a move changes nothing.
TEST_F(MainWindowTest, ClosedChartPanelOpensAgain) {
  QSplitterHandle* handle = form->Splitter1->handle(1);
  auto drag = [handle](int dy) {
    const QPoint press = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, press);
    QTest::mouseMove(handle, press + QPoint(0, dy));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, press + QPoint(0, dy));
  };
  drag(400);
  ASSERT_EQ(form->pnlChart->height(), 0);
  drag(-20);
  EXPECT_EQ(form->pnlChart->height(), 0) << "20 pixels are within the closing distance";
  drag(-100);
  EXPECT_EQ(form->pnlChart->height(), 100);

  QTest::mouseClick(handle, Qt::LeftButton);
  EXPECT_EQ(form->pnlChart->height(), 100);
}

// The chart sat 2 pixels into its panel, 833 x 278, and so did every saved picture of it: it must
// fill the panel inside its one-pixel bevel, 835 x 280 at the stored size of the window.
TEST_F(MainWindowTest, ChartFillsItsPanelInsideTheBevel) {
  EXPECT_EQ(form->pnlChart->frameWidth(), 1);
  EXPECT_EQ(form->pnlChart->size(), QSize(837, 282));
  EXPECT_EQ(form->SLScope1->geometry(), QRect(1, 1, 835, 280));

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath("chart.jpg");
  form->SLScope1->SaveToJpeg(file);
  EXPECT_EQ(QImage(file).size(), QSize(835, 280));
}

// The video panel's layout kept a margin inside the one-pixel bevel, so the strips and the video
// pane sat 2 pixels in and 2 pixels narrower: the strip, the pane and the strip below must fill
// the panel inside its bevel, 382 wide at the stored size of the window.
TEST_F(MainWindowTest, VideoStripsAndPaneFillTheirPanelInsideTheBevel) {
  EXPECT_EQ(form->pnlVideo->frameWidth(), 1);
  ASSERT_EQ(form->pnlVideo->size(), QSize(384, 325));
  const struct {
    QWidget* widget;
    QRect geometry;
  } expected[] = {
      {form->Panel1, QRect(1, 1, 382, 28)},
      {form->VLImageDisplay1, QRect(1, 29, 382, 267)},
      {form->pnlVideoBottom, QRect(1, 296, 382, 28)},
  };
  for (const auto& e : expected)
    EXPECT_EQ(e.widget->geometry(), e.geometry) << e.widget->objectName().toStdString();
}

} // namespace
