#include "MainWindowFixture.h"

#include "main_window/CheckBoxColour.h"
#include "platform/AppError.h"
#include "platform/DateTime.h"
#include "platform/ui/GuardedCall.h"
#include "samples/ActiveTimeBias.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace {

class SamplingTest : public MainWindowTest {
protected:
  // What the chart shows after its next refresh.
  int Points() {
    form->SLScope1->RefreshTick();
    return form->SLScope1->Data().GetDrawSize();
  }
  // A click delivered as the event loop delivers it: an error goes to the error box.
  void ClickCollect() {
    platform::RunGuarded([this] { form->cbCollectData->click(); });
  }
  void SetInterval(const char* minutes, const char* seconds) {
    form->spinMinutes->setText(minutes);
    form->spinSeconds->setText(seconds);
  }
  bool Collecting() {
    return form->cbCollectData->isChecked() && form->timerSample->Enabled()
           && CheckBoxColour(form->cbCollectData) == kColourCollecting;
  }
  bool Stopped() {
    return !form->cbCollectData->isChecked() && !form->timerSample->Enabled()
           && CheckBoxColour(form->cbCollectData) == kColourRed;
  }
};

// A start takes one sample at once, then one per tick, at the spot's last column.
TEST_F(SamplingTest, StartSamplesAtOnceThenEveryTick) {
  form->cbFilter->setChecked(true);
  form->fCrossHairsX = 312.5;
  ClickCollect();
  EXPECT_TRUE(Collecting());
  EXPECT_EQ(CheckBoxColour(form->cbCollectData), QColor(107, 250, 143));
  EXPECT_EQ(form->timerSample->Interval(), 1000u);
  EXPECT_TRUE(form->timerBackup->Enabled());
  EXPECT_EQ(form->timerBackup->Interval(), 3600000u);
  ASSERT_EQ(Points(), 1);

  form->timerSample->Tick();
  form->timerSample->Tick();
  ASSERT_EQ(Points(), 3);
  double x[3], y[3];
  form->SLScope1->Data().GetDrawXYData(x, y);
  EXPECT_EQ(y[2], 312.5);
  EXPECT_NEAR(x[2] + form->fBaseValue, platform::NowLocal(), 1.0 / 86400);
  EXPECT_TRUE(boxes.Seen().empty());
  EXPECT_EQ(beeps.Count(), 0);
}

// Without analysis the start is refused with a message naming the analysis box, and no beep.
TEST_F(SamplingTest, RefusesWithoutAnalysis) {
  ClickCollect();
  EXPECT_TRUE(Stopped());
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].kind, platform::BoxKind::Plain);
  EXPECT_EQ(boxes.Seen()[0].text, "You need to put a checkmark on \"Apply this value to video and "
                                  "send to chart\" before checking this box.");
  EXPECT_EQ(beeps.Count(), 0);
  EXPECT_EQ(Points(), 0);
}

// A zero interval beeps, stops and asks for a rate; a later valid start works as usual.
TEST_F(SamplingTest, ZeroIntervalAsksForARate) {
  form->cbFilter->setChecked(true);
  SetInterval("0", "0");
  ClickCollect();
  EXPECT_TRUE(Stopped());
  EXPECT_EQ(beeps.Count(), 1);
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].text, "Please set the sampling rate first.");
  EXPECT_EQ(Points(), 0);

  form->spinSeconds->setText("2");
  ClickCollect();
  EXPECT_TRUE(Collecting());
  EXPECT_EQ(form->timerSample->Interval(), 2000u);
  EXPECT_EQ(Points(), 1);
}

// The interval is minutes * 60 + seconds without wrapping: a negative seconds value counts, every
// total whose milliseconds fit in 32 unsigned bits runs, and a negative or larger total is a range
// error that leaves the box checked and red.
TEST_F(SamplingTest, IntervalArithmetic) {
  form->cbFilter->setChecked(true);
  const struct {
    const char* minutes;
    const char* seconds;
    std::uint32_t interval; // 0: refused with "Range check error"
  } cases[] = {
      {"1", "-30", 30000},         {"0", "-5", 0},
      {"2147483647", "0", 0},      // wraps to a negative total in 32 bits
      {"71582789", "0", 0},        // wraps to a total of 44 s in 32 bits
      {"35791", "0", 2147460000},  // the last whole minute below 2^31 ms
      {"35791", "24", 2147484000}, // the first second at or beyond 2^31 ms
      {"35792", "0", 2147520000},  // a signed int of milliseconds no longer holds these
      {"71582", "47", 4294967000}, // the longest interval, 49.7 days
      {"71582", "48", 0},          // one second more is beyond 32 unsigned bits
      {"0", "4294968", 0},         // 4294968000 ms wraps to 704 ms in 32 bits
  };
  for (const auto& c : cases) {
    SetInterval(c.minutes, c.seconds);
    boxes.Clear();
    const int before = Points();
    ClickCollect();
    if (c.interval) {
      EXPECT_TRUE(Collecting()) << c.minutes << " " << c.seconds;
      EXPECT_EQ(form->timerSample->Interval(), c.interval);
      EXPECT_TRUE(boxes.Seen().empty());
      ClickCollect(); // uncheck
    } else {
      ASSERT_EQ(boxes.Seen().size(), 1u) << c.minutes << " " << c.seconds;
      EXPECT_EQ(boxes.Seen()[0].kind, platform::BoxKind::Error);
      EXPECT_EQ(boxes.Seen()[0].text, "Range check error.");
      EXPECT_TRUE(form->cbCollectData->isChecked()) << "a failed start leaves the box checked";
      EXPECT_EQ(CheckBoxColour(form->cbCollectData), kColourRed);
      EXPECT_FALSE(form->timerSample->Enabled());
      EXPECT_EQ(Points(), before) << "no sample on a failed start";
      boxes.Clear();
      ClickCollect(); // the guard was cleared: the next click unchecks in the ordinary way
      EXPECT_TRUE(Stopped());
      EXPECT_TRUE(boxes.Seen().empty());
    }
  }
}

// Typing into the interval boxes stops collecting at the first keystroke, a negative minutes
// value beeps back to 0, and the hourly timer keeps running.
TEST_F(SamplingTest, TypingStopsCollecting) {
  form->cbFilter->setChecked(true);
  ClickCollect();
  ASSERT_TRUE(Collecting());
  QLineEdit* seconds = form->spinSeconds->findChild<QLineEdit*>();
  seconds->setCursorPosition(0);
  QTest::keyClick(seconds, Qt::Key_0); // "1" -> "01": the same number
  EXPECT_EQ(form->spinSeconds->text(), "01");
  EXPECT_TRUE(Stopped());
  EXPECT_TRUE(form->timerBackup->Enabled());

  ClickCollect();
  ASSERT_TRUE(Collecting());
  form->spinMinutes->setText("-3");
  EXPECT_EQ(form->spinMinutes->text(), "0");
  EXPECT_EQ(beeps.Count(), 1);
  EXPECT_TRUE(Stopped());

  form->spinSeconds->setText("-3");
  EXPECT_EQ(form->spinSeconds->text(), "-3") << "the seconds box keeps a negative value";
  EXPECT_EQ(beeps.Count(), 1);
}

// A second start keeps the hourly countdown of the first. A reset while collecting left the box
// checked and green with both timers off: it must stop collecting and show it, and checking the
// box again must start sampling and the hourly save anew.
TEST_F(SamplingTest, HourlyTimerCountsFromTheFirstStartAndResetStopsCollecting) {
  form->cbFilter->setChecked(true);
  ClickCollect();
  QEventLoop loop;
  QTimer::singleShot(60, &loop, &QEventLoop::quit);
  loop.exec();
  ClickCollect();
  ClickCollect();
  ASSERT_TRUE(Collecting());
  EXPECT_LE(form->timerBackup->RemainingTime(), 3600000 - 50);

  form->btnReset->click();
  EXPECT_TRUE(Stopped());
  EXPECT_FALSE(form->timerBackup->Enabled());
  EXPECT_TRUE(boxes.Seen().empty());
  form->cbFilter->setChecked(true);
  ClickCollect();
  EXPECT_TRUE(Collecting());
  EXPECT_TRUE(form->timerBackup->Enabled());
}

class ZoneTest : public SamplingTest {
protected:
  // Changes the zone as the system would, through the environment alone: nothing tells the C
  // library to read it again, so the code under test must.
  void SetZone(const char* tz) { setenv("TZ", tz, 1); }
  void TearDown() override {
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    SamplingTest::TearDown();
  }
  std::optional<std::string> saved_ =
      std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

// Universal time adds the zone's bias, read at each sample: behind universal time positive,
// ahead of it negative; a click on the menu item changes only later samples.
TEST_F(ZoneTest, UniversalTimeAddsTheBiasOfTheZone) {
  const struct {
    const char* tz;
    int bias;
  } cases[] = {{"EST5", 300}, {"JST-9", -540}, {"UTC0", 0}, {"NPT-5:45", -345}};
  for (const auto& c : cases) {
    SetZone(c.tz);
    EXPECT_EQ(ReadActiveTimeBias(platform::ReadLocalClockNow()), c.bias) << c.tz;
    form->mniUseUniversalTime1->setChecked(false);
    const double local = form->CurrentSampleTime();
    form->mniUseUniversalTime1->setChecked(true);
    const double universal = form->CurrentSampleTime();
    EXPECT_NEAR(universal - local, c.bias / 1440.0, 1.0 / 86400) << c.tz;
  }
}

// The offset follows daylight saving at the moment it is read, and a zone that cannot tell it
// raises the error that stops that sample.
TEST_F(ZoneTest, BiasFollowsDaylightSavingAndFailsCleanly) {
  SetZone("CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(ReadActiveTimeBias(platform::ReadLocalClock(1705320000, 0)), -60);  // 15 Jan 2024
  EXPECT_EQ(ReadActiveTimeBias(platform::ReadLocalClock(1721044800, 0)), -120); // 15 Jul 2024
  try {
    ReadActiveTimeBias(platform::ReadLocalClock(std::numeric_limits<std::time_t>::max(), 0));
    ADD_FAILURE() << "no error for a moment the zone cannot tell";
  } catch (const platform::AppError& error) {
    EXPECT_STREQ(error.what(), "Failed to get data for 'ActiveTimeBias'");
  }
}

// Catches a sample time that keeps the zone that it read first: the C library reads the zone once
// unless told to read it again, so a run that goes on after the system's zone changed would go on
// sampling in the old zone. Each sample must follow a change at once, in local time (the clock
// jumps with the zone) and in universal time (the time goes on unmoved) alike.
TEST_F(ZoneTest, EachSampleFollowsAChangeOfZone) {
  const struct {
    const char* name;
    bool universal;
    double hoursToJst; // from the sample in UTC0 to the one in JST-9
    double hoursToEst; // from the sample in JST-9 to the one in EST5
  } cases[] = {{"local time", false, 9, -14}, {"universal time", true, 0, 0}};
  form->cbFilter->setChecked(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    form->SLScope1->Data().Clear();
    form->mniUseUniversalTime1->setChecked(c.universal);
    SetZone("UTC0");
    ClickCollect(); // the first sample, at once
    SetZone("JST-9");
    form->timerSample->Tick();
    SetZone("EST5");
    form->timerSample->Tick();
    ClickCollect(); // stops
    ASSERT_EQ(Points(), 3);
    double x[3], y[3];
    form->SLScope1->Data().GetDrawXYData(x, y);
    EXPECT_NEAR((x[1] - x[0]) * 24, c.hoursToJst, 1.0 / 3600);
    EXPECT_NEAR((x[2] - x[1]) * 24, c.hoursToEst, 1.0 / 3600);
  }
}

} // namespace
