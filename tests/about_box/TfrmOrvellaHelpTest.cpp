#include "about_box/TfrmOrvellaHelp.h"
#include "FakeLinkOpener.h"
#include "about_box/LogoPicture.h"
#include "common/test_support.h"
#include "platform/ui/FontFallback.h"

#include <QApplication>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A shown box over a shown owner, the desktop stood in by a fake opener.
class AboutBoxTest : public ::testing::Test {
protected:
  void SetUp() override {
    owner_.resize(900, 700);
    owner_.show();
    box_ = new TfrmOrvellaHelp(&owner_);
  }
  void ShowActive() {
    box_->show();
    box_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(box_));
  }
  template <typename T = QWidget> T* Control(const char* name) {
    T* control = box_->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  test::FakeLinkOpener desktop_;
  test::BoxRecorder boxes_;
  QWidget owner_;
  TfrmOrvellaHelp* box_ = nullptr; // owned by owner_
};

struct ControlCase {
  const char* name;
  QRect geometry;
  const char* text;
  const char* hint;
  int pixelSize;
  bool link;
};

QString TextOf(QWidget* control) {
  if (auto* label = qobject_cast<QLabel*>(control))
    return label->text();
  if (auto* group = qobject_cast<QGroupBox*>(control))
    return group->title();
  if (auto* button = qobject_cast<QAbstractButton*>(control))
    return button->text();
  return QStringLiteral("<no text>");
}

// Catches a wrong text (Label2's trailing blank included), a hint on a control that should have
// none or a hint that equals the opened address, a control moved or resized, the 11 and 13 pixel
// fonts swapped, and links that do not look or point like links.
TEST_F(AboutBoxTest, ControlsCarryTheirTextsHintsPlacesAndFonts) {
  const ControlCase cases[] = {
      {"GroupBox1", {8, 8, 505, 270}, "About Orvella", "", 11, false},
      {"Label1", {40, 118, 139, 16}, "Orvella Version 2.02", "", 13, false},
      {"Label2",
       {64, 144, 287, 32},
       "For help or to thank us for this free software, use our contact form here: ",
       "",
       13,
       false},
      {"lblContactLink",
       {199, 160, 19, 16},
       "link",
       "http://www.orvella.example/contact/",
       13,
       true},
      {"Label4",
       {64, 191, 270, 16},
       "Download the software and view tutorial video:",
       "",
       13,
       false},
      {"lblDownloadLink", {340, 191, 19, 16}, "link", "www.orvella.example/magnetometer", 13, true},
      {"Image1", {28, 22, 441, 88}, "", "www.orvella.example", -1, false},
      {"Label3",
       {64, 223, 339, 16},
       "For other exciting science projects, click on our logo above.",
       "",
       13,
       false},
      {"Button1", {438, 284, 75, 25}, "Close", "", 11, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* control = Control(c.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->geometry(), c.geometry);
    EXPECT_EQ(TextOf(control), QString::fromLatin1(c.text));
    EXPECT_EQ(control->toolTip(), QString::fromLatin1(c.hint));
    if (c.pixelSize > 0) {
      EXPECT_EQ(control->font().family(), platform::AvailableFamily(QStringLiteral("Tahoma")));
      EXPECT_EQ(control->font().pixelSize(), c.pixelSize);
    }
    EXPECT_EQ(control->font().underline(), c.link);
    const bool hand = c.link || QByteArray(c.name) == "Image1";
    EXPECT_EQ(control->cursor().shape(), hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    const QColor textColour = control->palette().color(QPalette::WindowText);
    if (c.link) {
      EXPECT_EQ(textColour, QColor(0, 0, 255));
    } else if (c.pixelSize == 13) {
      EXPECT_EQ(textColour, box_->palette().color(QPalette::WindowText));
    }
  }
  EXPECT_EQ(Control("GroupBox1")->parentWidget(), box_);
  EXPECT_EQ(Control("Button1")->parentWidget(), box_);
}

// Catches a resizable frame, a wrong caption or client size, minimise or maximise boxes, and a
// hint on the window itself.
TEST_F(AboutBoxTest, IsAFixedToolWindowWithOnlyACloseBox) {
  EXPECT_EQ(box_->windowTitle(), QStringLiteral("About Orvella"));
  EXPECT_EQ(box_->minimumSize(), QSize(533, 317));
  EXPECT_EQ(box_->maximumSize(), QSize(533, 317));
  EXPECT_EQ(box_->size(), QSize(533, 317));
  const Qt::WindowFlags flags = box_->windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags
               & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                  | Qt::WindowContextHelpButtonHint));
  EXPECT_TRUE(box_->toolTip().isEmpty());
  EXPECT_EQ(box_->font().family(), platform::AvailableFamily(QStringLiteral("Tahoma")));
  EXPECT_EQ(box_->font().pixelSize(), 11);
  // Not the default button as built; it only acts as one while it has the focus.
  EXPECT_FALSE(Control<QPushButton>("Button1")->isDefault());
}

// Catches the contact link hidden under the sentence it ends: "link" stands on Label2's second
// line, inside its rectangle, stacked above it, and a click there opens the contact page, while a
// click on the sentence itself opens nothing.
TEST_F(AboutBoxTest, ContactLinkTakesClicksOnTheSentencesSecondLine) {
  auto* label2 = Control<QLabel>("Label2");
  auto* link = Control<QLabel>("lblContactLink");
  ASSERT_TRUE(label2 && link);
  EXPECT_TRUE(label2->wordWrap());
  EXPECT_TRUE(label2->geometry().contains(link->geometry()));
  EXPECT_EQ(link->y(), label2->y() + 16);
  ShowActive();

  QWidget* group = Control("GroupBox1");
  const QPoint onLink = link->geometry().center();
  EXPECT_EQ(group->childAt(onLink), link);
  QWidget* hit = group->childAt(onLink);
  ASSERT_NE(hit, nullptr);
  QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(group, onLink));
  EXPECT_EQ(desktop_.Opened(), QStringList{QStringLiteral("http://www.orvella.example/contact")});

  const QPoint onFirstLine = label2->geometry().topLeft() + QPoint(20, 8);
  QWidget* sentence = group->childAt(onFirstLine);
  ASSERT_EQ(sentence, label2);
  QTest::mouseClick(sentence, Qt::LeftButton, {}, sentence->mapFrom(group, onFirstLine));
  EXPECT_EQ(desktop_.Opened().size(), 1);
}

// Catches a link or the picture opening the wrong page (the logo's hint names the home page, but
// it opens the download page), a click that closes the box, and a click that fires only once.
TEST_F(AboutBoxTest, EachClickOpensItsPageAndLeavesTheBoxOpen) {
  const struct {
    const char* control;
    const char* opens;
  } cases[] = {
      {"lblContactLink", "http://www.orvella.example/contact"},
      {"lblDownloadLink", "http://www.orvella.example/magnetometer"},
      {"Image1", "http://www.orvella.example/magnetometer"},
  };
  ShowActive();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    QWidget* control = Control(c.control);
    ASSERT_NE(control, nullptr);
    for (int click = 0; click < 2; ++click) {
      QTest::mouseClick(control, Qt::LeftButton);
      ASSERT_FALSE(desktop_.Opened().isEmpty());
      EXPECT_EQ(desktop_.Opened().back(), QString::fromLatin1(c.opens));
    }
    EXPECT_TRUE(box_->isVisible());
  }
  EXPECT_EQ(desktop_.Opened().size(), 6);
  EXPECT_TRUE(boxes_.Seen().empty());
}

// Catches a double click opening the page twice: the window system delivers it as a press, a
// release, a double-click event in place of the second press, and a release, and only the first
// press and release make a click. A single click after it opens the page again.
TEST_F(AboutBoxTest, DoubleClickOpensThePageOnce) {
  ShowActive();
  for (const char* name : {"lblContactLink", "lblDownloadLink", "Image1"}) {
    SCOPED_TRACE(name);
    QWidget* control = Control(name);
    ASSERT_NE(control, nullptr);
    const qsizetype before = desktop_.Opened().size();
    QTest::mousePress(control, Qt::LeftButton);
    QTest::mouseRelease(control, Qt::LeftButton);
    QTest::mouseDClick(control, Qt::LeftButton);
    QTest::mouseRelease(control, Qt::LeftButton);
    EXPECT_EQ(desktop_.Opened().size(), before + 1);
    QTest::mouseClick(control, Qt::LeftButton);
    EXPECT_EQ(desktop_.Opened().size(), before + 2);
  }
}

// Catches a success threshold off by one, a message shown on success, a message with the wrong
// caption, layout or box kind, and a failure that closes the about box.
TEST_F(AboutBoxTest, OpenLinkReportsFailuresWithTheSystemTextAndCode) {
  const struct {
    int result;
    bool opened;
    const char* message;
  } cases[] = {
      {33, true, nullptr},
      {0, false, "Success\r(0)"},
      {2, false, "No such file or directory\r(2)"},
      {32, false, "Broken pipe\r(32)"},
  };
  ShowActive();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    boxes_.Clear();
    desktop_.SetResult(c.result);
    EXPECT_EQ(box_->OpenLink(QStringLiteral("http://www.orvella.example/contact")), c.opened);
    if (c.message == nullptr) {
      EXPECT_TRUE(boxes_.Seen().empty());
    } else {
      ASSERT_EQ(boxes_.Seen().size(), 1u);
      EXPECT_EQ(boxes_.Seen()[0].kind, platform::BoxKind::Plain);
      EXPECT_EQ(boxes_.Seen()[0].caption, platform::ApplicationTitle());
      EXPECT_EQ(boxes_.Seen()[0].text, QString::fromLatin1(c.message));
    }
    EXPECT_TRUE(box_->isVisible());
  }

  // The same message when the failure comes from a click.
  boxes_.Clear();
  desktop_.SetResult(2);
  QTest::mouseClick(Control("lblDownloadLink"), Qt::LeftButton);
  ASSERT_EQ(boxes_.Seen().size(), 1u);
  EXPECT_EQ(boxes_.Seen()[0].text, QStringLiteral("No such file or directory\r(2)"));
  EXPECT_TRUE(box_->isVisible());
}

// Catches Esc closing the box (it has no cancel button), Close failing to close it or giving the
// wrong result, Enter or space on the focused Close button doing nothing, and the close box
// giving a result other than cancel.
TEST_F(AboutBoxTest, ClosesByCloseButtonKeysAndCloseBoxButNotEsc) {
  enum class Way { Click, Enter, Return, Space, CloseBox };
  const struct {
    const char* name;
    Way way;
    int result;
  } cases[] = {
      {"Close clicked", Way::Click, TfrmOrvellaHelp::mrOk},
      {"Enter", Way::Enter, TfrmOrvellaHelp::mrOk},
      {"Return", Way::Return, TfrmOrvellaHelp::mrOk},
      {"space", Way::Space, TfrmOrvellaHelp::mrOk},
      {"close box", Way::CloseBox, TfrmOrvellaHelp::mrCancel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* box = new TfrmOrvellaHelp(&owner_);
    std::unique_ptr<TfrmOrvellaHelp> freed(box);
    box->show();
    box->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(box));
    auto* close = box->findChild<QPushButton*>(QStringLiteral("Button1"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), close);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(box->isVisible());

    switch (c.way) {
    case Way::Click:
      QTest::mouseClick(close, Qt::LeftButton);
      break;
    case Way::Enter:
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
      break;
    case Way::Return:
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      break;
    case Way::Space:
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
      break;
    case Way::CloseBox:
      box->close();
      break;
    }
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->result(), c.result);
  }
}

// Catches the logo decoded while the box is built rather than when first drawn, a logo of the
// wrong size or format, and a logo scaled or centred into its control instead of drawn at its own
// size from the top-left corner and cut off.
TEST_F(AboutBoxTest, LogoIsDecodedWhenFirstDrawnAtItsOwnSize) {
  auto* logo = Control<about_box::LogoPicture>("Image1");
  ASSERT_NE(logo, nullptr);
  EXPECT_FALSE(logo->isDecoded());

  QImageReader reader(QStringLiteral(":/about_box/OrvellaLogo.jpg"));
  EXPECT_EQ(reader.format(), QByteArray("jpeg"));
  EXPECT_EQ(reader.size(), QSize(444, 85));

  const QImage drawn = logo->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_TRUE(logo->isDecoded());
  const QImage picture = logo->picture().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(picture.size(), QSize(444, 85));
  ASSERT_EQ(drawn.size(), QSize(441, 88));
  EXPECT_EQ(drawn.copy(0, 0, 441, 85), picture.copy(0, 0, 441, 85));
  // Below the picture the control shows no picture rows.
  EXPECT_NE(drawn.copy(0, 85, 441, 1), picture.copy(0, 84, 441, 1));
}

} // namespace
