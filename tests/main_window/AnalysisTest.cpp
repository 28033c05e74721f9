#include "MainWindowFixture.h"

#include "main_window/BrightnessText.h"

#include "common/TestLocales.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace {

tracking::ImageBuffer FrameWithSpot(std::uint32_t width, std::uint32_t height, std::uint32_t x,
                                    std::uint32_t y, int level) {
  tracking::ImageBuffer frame(width, height);
  frame.SetPixel(x, y,
                 tracking::Rgb{std::uint8_t(level), std::uint8_t(level), std::uint8_t(level)});
  return frame;
}

// The frame handler must leave frames and the centre alone while the analysis is off or a save
// or load runs, and analyse with the threshold of the slider otherwise.
TEST_F(MainWindowTest, FrameHandlerObeysTheSwitchAndTheBusyFlag) {
  const struct {
    bool filter;
    bool busy;
    int level;
    bool analysed;
  } cases[] = {
      {false, false, 200, false},
      {true, true, 200, false},
      {true, false, 200, true},
      {true, false, 125, false}, // equal to the threshold: no spot, centre kept
  };
  for (const auto& c : cases) {
    form->cbFilter->setChecked(c.filter);
    form->fBackingUp = c.busy;
    form->fCrossHairsX = -1.0;
    form->fCrossHairsY = -1.0;
    const tracking::ImageBuffer in = FrameWithSpot(20, 10, 7, 3, c.level);
    tracking::ImageBuffer out = in;
    bool send = true;
    form->VLGenericFilter1ProcessData(in, out, send);
    EXPECT_TRUE(send);
    EXPECT_EQ(in.GetGray(7, 3), c.level) << "the incoming frame must never change";
    if (c.analysed) {
      EXPECT_EQ(form->fCrossHairsX.load(), 7.0);
      EXPECT_EQ(form->fCrossHairsY.load(), 3.0);
      EXPECT_EQ(out.GetGray(7, 0), 255) << "vertical cross hair through the spot's column";
      EXPECT_EQ(out.GetGray(7, 5), 0);
    } else {
      EXPECT_EQ(form->fCrossHairsX.load(), -1.0);
      EXPECT_EQ(form->fCrossHairsY.load(), -1.0);
      if (!c.filter || c.busy) {
        EXPECT_EQ(out.GetGray(7, 3), c.level) << "an unanalysed frame passes unchanged";
      }
    }
  }
}

// The brightness box shows the filter's single-precision value with two decimals; a naive
// formatting of the double shows 0.02 for position 25 or "-0.00" for small negatives.
TEST_F(MainWindowTest, BrightnessBarSetsTheFilterAndTheBox) {
  const struct {
    int position;
    const char* text;
  } cases[] = {{-250, "-0.25"}, {1000, "1.00"}, {25, "0.03"},     {5, "0.00"},
               {0, "0.00"},     {125, "0.13"},  {-1000, "-1.00"}, {-1, "0.00"}};
  for (const auto& c : cases) {
    form->sbBrightness->setValue(c.position == 0 ? 1 : 0);
    form->sbBrightness->setValue(c.position);
    EXPECT_EQ(form->edBrightness->text(), c.text) << c.position;
    EXPECT_EQ(form->VLImageAdjust1.Brightness(), static_cast<float>(c.position) / 1000.0f);
  }
}

// The text for a slider position, worked out in integers from the single-precision brightness:
// |b| = m / 2^s exactly, m its 24-bit significand, so 100 |b| rounded half up is
// (200 m + 2^s) / 2^(s + 1). (No position's brightness lies close enough to a half hundredth
// for the rounding to ten significant digits to change it.)
std::string ReferenceBrightnessText(int position, const std::string& decimalSeparator) {
  const float b = static_cast<float>(position) / 1000.0f;
  int e = 0;
  const float fraction = std::frexp(std::fabs(b), &e); // |b| = fraction * 2^e
  const auto m = static_cast<std::int64_t>(std::ldexp(fraction, 24));
  const int s = 24 - e;
  const std::int64_t hundredths = b == 0 ? 0 : (200 * m + (std::int64_t{1} << s)) >> (s + 1);
  std::string text = position < 0 && hundredths != 0 ? "-" : "";
  text += std::to_string(hundredths / 100) + decimalSeparator;
  text += static_cast<char>('0' + hundredths % 100 / 10);
  text += static_cast<char>('0' + hundredths % 10);
  return text;
}

// The main window as the program starts it in a German locale: the process's locale set from the
// environment first, as QApplication does, then the window. Setting the process's locale while
// the window's capture threads run could race with them.
class MainWindowInGermanTest : public MainWindowTest {
protected:
  void SetUp() override {
    locale_ = std::make_unique<test::ScopedLocale>("de_DE.UTF-8");
    ASSERT_TRUE(locale_->ok());
    MainWindowTest::SetUp();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    locale_.reset();
  }

private:
  std::unique_ptr<test::ScopedLocale> locale_;
};

// Catches a brightness text that follows the process's locale. Qt sets the process's locale from
// the environment at start, so snprintf wrote "-2,500000000e-01" under de_DE.UTF-8, of which
// only "." was looked for: -250 showed "-0,02" and 1000 "0,01", 1,822 of the 2,001 positions
// were wrong. Every position must show the value with the user's decimal separator.
TEST_F(MainWindowInGermanTest, BrightnessBoxShowsEveryPosition) {
  ASSERT_EQ(form->fFormatSettings.decimalSeparator, ",");
  EXPECT_EQ(ReferenceBrightnessText(-250, ","), "-0,25");
  EXPECT_EQ(ReferenceBrightnessText(25, ","), "0,03");
  EXPECT_EQ(ReferenceBrightnessText(5, ","), "0,00");
  EXPECT_EQ(ReferenceBrightnessText(125, ","), "0,13");
  int wrong = 0;
  for (int position = -1000; position <= 1000; ++position) {
    form->sbBrightness->setValue(position);
    const std::string shown = form->edBrightness->text().toStdString();
    const std::string expected = ReferenceBrightnessText(position, ",");
    if (shown != expected && ++wrong <= 5)
      ADD_FAILURE() << "position " << position << " shows " << shown << ", not " << expected;
  }
  EXPECT_EQ(wrong, 0) << "positions with a wrong text";
}

// The user's decimal separator is used.
TEST(BrightnessText, UsesTheDecimalSeparator) {
  EXPECT_EQ(BrightnessText(-0.25f, ","), "-0,25");
  EXPECT_EQ(BrightnessText(0.3f, ","), "0,30");
}

} // namespace
