#include "MainWindowFixture.h"

#include "about_box/TfrmOrvellaHelp.h"
#include "main_window/CheckBoxColour.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace {

// The first show must leave every control as the reset puts it, not as the form was stored.
TEST_F(MainWindowTest, FirstShowResetsTheControls) {
  EXPECT_EQ(form->sbThreshold->value(), 125);
  EXPECT_EQ(form->edThreshold->text(), "125");
  EXPECT_EQ(form->fThresholdPosition.load(), 125);
  EXPECT_EQ(form->sbBrightness->value(), 0);
  EXPECT_EQ(form->edBrightness->text(), "") << "the brightness box stays empty until the bar moves";
  EXPECT_FALSE(form->cbFilter->isChecked());
  EXPECT_FALSE(form->fApplyFilter.load());
  EXPECT_FALSE(form->timerSample->IsTicking());
  EXPECT_FALSE(form->timerBackup->IsTicking());
  EXPECT_FALSE(form->timerBackup->Enabled());
  EXPECT_EQ(form->timerSample->Interval(), 1000u);
  EXPECT_EQ(form->timerBackup->Interval(), 1000u);
  EXPECT_FALSE(form->cbCollectData->isChecked());
  EXPECT_EQ(CheckBoxColour(form->cbCollectData), kColourRed);
  EXPECT_EQ(form->spinMinutes->text(), "0");
  EXPECT_EQ(form->spinSeconds->text(), "1");
  EXPECT_FALSE(form->mniUseUniversalTime1->isChecked());
  EXPECT_TRUE(form->mniAutoSaveEveryhour1->isChecked());
  EXPECT_EQ(form->fBaseValue, 41861.0);
  EXPECT_EQ(form->windowTitle(), "Orvella Version 2.0");
  EXPECT_TRUE(boxes.Seen().empty()) << "no box at start in any locale";
}

// A reset must go through the controls (so their handlers run) and, with the sampling clock
// stopped, leave "Collect samples" unchecked and red rather than checked; a second reset changes
// nothing.
TEST_F(MainWindowTest, ResetRunsNestedHandlersOnlyOnChange) {
  form->sbThreshold->setValue(40);
  form->cbFilter->setChecked(true);
  form->cbCollectData->blockSignals(true);
  form->cbCollectData->setChecked(true);
  form->cbCollectData->blockSignals(false);
  form->timerSample->SetEnabled(true);
  form->timerBackup->SetEnabled(true);
  ASSERT_EQ(form->edThreshold->text(), "40");
  ASSERT_TRUE(form->fApplyFilter.load());

  form->btnReset->click();
  EXPECT_EQ(form->edThreshold->text(), "125");
  EXPECT_EQ(form->fThresholdPosition.load(), 125);
  EXPECT_FALSE(form->fApplyFilter.load());
  EXPECT_FALSE(form->timerSample->Enabled());
  EXPECT_FALSE(form->timerBackup->Enabled());
  EXPECT_FALSE(form->cbCollectData->isChecked()) << "the box must not show collecting";
  EXPECT_EQ(CheckBoxColour(form->cbCollectData), kColourRed);

  // The box is written only by the bar's handler, so a reset with the bar already at 125 keeps it.
  form->edThreshold->setText("untouched");
  form->btnResetClick();
  EXPECT_EQ(form->edThreshold->text(), "untouched");
}

QStringList Captions(const QList<QAction*>& actions) {
  QStringList captions;
  for (QAction* action : actions)
    captions << action->text();
  return captions;
}

// The menu must read as the user expects, with Ctrl+S its only shortcut.
TEST_F(MainWindowTest, MenuCaptionsOrderAndShortcut) {
  EXPECT_EQ(Captions(form->MainMenu1->actions()), (QStringList{"&File", "&Tools", "&Help"}));
  EXPECT_EQ(Captions(form->File1->actions()),
            (QStringList{"&Open...", "S&ave Data As...", "&Save data to default filename",
                         "Sa&ve chart as JPG...", "E&xit"}));
  EXPECT_EQ(Captions(form->mmiTools1->actions()),
            (QStringList{"&Choose Camera...", "&Adjust Camera", "&Use Universal Time",
                         "Au&to Save every hour"}));
  EXPECT_EQ(
      Captions(form->AdjustCamera->actions()),
      (QStringList{"&Format...", "&Source...", "&Display...", "&Capture...", "S&ettings..."}));
  EXPECT_EQ(Captions(form->Help1->actions()), (QStringList{"&About Orvella"}));

  int shortcuts = 0;
  QList<QAction*> items;
  for (QMenu* menu : form->MainMenu1->findChildren<QMenu*>())
    items += menu->actions();
  for (QAction* action : items)
    if (!action->shortcut().isEmpty()) {
      ++shortcuts;
      EXPECT_EQ(action, form->mmiSaveToDefaultFilename);
    }
  EXPECT_EQ(shortcuts, 1);
  EXPECT_EQ(form->mmiSaveToDefaultFilename->shortcut(), QKeySequence("Ctrl+S"));
}

// "E&xit" does nothing; the two check items keep their own rules.
TEST_F(MainWindowTest, ExitDoesNothingAndCheckItemsBehave) {
  form->Exit1->trigger();
  EXPECT_TRUE(form->isVisible());

  form->mniAutoSaveEveryhour1->trigger();
  EXPECT_TRUE(form->mniAutoSaveEveryhour1->isChecked());

  form->mniUseUniversalTime1->trigger();
  EXPECT_TRUE(form->mniUseUniversalTime1->isChecked());
  form->mniUseUniversalTime1->trigger();
  EXPECT_FALSE(form->mniUseUniversalTime1->isChecked());
}

// Narrowing the window must shrink the video panel, never the right-hand panel.
TEST_F(MainWindowTest, NarrowingKeepsTheRightPanelAt450) {
  EXPECT_EQ(form->pnlTopRight->width(), 450);
  const int videoBefore = form->pnlVideo->width();
  form->resize(form->width() - 200, form->height());
  QCoreApplication::processEvents();
  EXPECT_EQ(form->pnlTopRight->width(), 450);
  EXPECT_LT(form->pnlVideo->width(), videoBefore);

  // Widening stretches the sliders and keeps the value boxes at their distance from the edge.
  form->Splitter2->setSizes({200, 600});
  QCoreApplication::processEvents();
  EXPECT_EQ(form->pnlTopRight->width() - form->edThreshold->x(), 450 - 369);
  EXPECT_EQ(form->sbBrightness->x() + form->sbBrightness->width(), form->pnlTopRight->width() - 97);
}

} // namespace

namespace {

// "&About Orvella" builds a box owned by the window, shows it and frees it when it closes.
TEST_F(MainWindowTest, AboutBoxIsBuiltAndFreedEachTime) {
  for (int i = 0; i < 2; ++i) {
    QTimer::singleShot(0, form.get(), [this] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->windowTitle(), "About Orvella");
      box->close();
    });
    form->About1->trigger();
    EXPECT_TRUE(form->findChildren<TfrmOrvellaHelp*>().isEmpty()) << "the box was not freed";
  }
}

} // namespace
