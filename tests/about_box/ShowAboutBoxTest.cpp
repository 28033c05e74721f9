#include "FakeLinkOpener.h"
#include "about_box/CentreOnOwner.h"
#include "about_box/TfrmOrvellaHelp.h"
#include "common/test_support.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Catches a box kept between uses (built once, or left alive after closing), a box that is not
// modal or not owned by the main window, and a box not centred on its owner.
TEST(ShowAboutBox, BuildsANewModalBoxEachTimeAndFreesItOnClose) {
  test::FakeLinkOpener desktop;
  QWidget owner;
  owner.setGeometry(200, 150, 900, 700);
  owner.show();
  EXPECT_TRUE(owner.findChildren<TfrmOrvellaHelp*>().isEmpty());

  for (int use = 0; use < 2; ++use) {
    SCOPED_TRACE(use);
    QPointer<TfrmOrvellaHelp> seen;
    QTimer::singleShot(0, &owner, [&] {
      const auto boxes = owner.findChildren<TfrmOrvellaHelp*>();
      ASSERT_EQ(boxes.size(), 1);
      seen = boxes.front();
      EXPECT_TRUE(seen->isVisible());
      EXPECT_TRUE(seen->isModal());
      EXPECT_EQ(QApplication::activeModalWidget(), seen.data());
      const QRect desktopRect = owner.screen()->virtualGeometry();
      EXPECT_EQ(seen->pos(), about_box::CentreOnOwner(owner.frameGeometry(),
                                                      seen->frameGeometry().size(), desktopRect));
      seen->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    });
    ShowAboutBox(&owner);
    EXPECT_TRUE(owner.findChildren<TfrmOrvellaHelp*>().isEmpty());
    EXPECT_TRUE(seen.isNull());
  }
}

// Catches a main window left inactive after the box closes: where no window manager activates it,
// no window of the program takes keys any more (a second Alt+H does nothing). The focus returns
// to the widget that had it, whichever way the box is closed.
TEST(ShowAboutBox, GivesTheMainWindowTheKeyboardBack) {
  const struct {
    const char* name;
    std::function<void(TfrmOrvellaHelp&)> close;
  } cases[] = {
      {"Close button",
       [](TfrmOrvellaHelp& box) {
         box.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
       }},
      {"close box", [](TfrmOrvellaHelp& box) { box.close(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::FakeLinkOpener desktop;
    test::OpenerWindow owner;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    ASSERT_EQ(QApplication::focusWidget(), owner.second);
    QTimer::singleShot(0, &owner, [&] {
      auto* box = qobject_cast<TfrmOrvellaHelp*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      c.close(*box);
    });
    ShowAboutBox(&owner);
    EXPECT_EQ(QApplication::activeWindow(), &owner);
    EXPECT_EQ(QApplication::focusWidget(), owner.second);
  }
}

// Catches a double free when the owner goes away while the box is still open, as when the
// program ends with the box on screen.
TEST(ShowAboutBox, SurvivesItsOwnerBeingDestroyedWhileOpen) {
  auto* owner = new QWidget;
  owner->show();
  QTimer::singleShot(0, owner, [owner] { owner->deleteLater(); });
  ShowAboutBox(owner);
  SUCCEED();
}

} // namespace
