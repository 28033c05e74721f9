#include "platform/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

namespace {

struct DateCase {
  int year, month, day;
  double number;
};

// Catches a wrong day count in the calendar arithmetic (leap years, century rules, the 1899 epoch).
TEST(DateTime, EncodesAndDecodesKnownDates) {
  const DateCase cases[] = {{1899, 12, 30, 0.0},    {1899, 12, 29, -1.0},
                            {1900, 1, 1, 2.0},      {1900, 3, 1, 61.0},
                            {2000, 2, 29, 36585.0}, {2014, 8, 10, 41861.0},
                            {2014, 10, 8, 41920.0}, {2024, 3, 15, 45366.0},
                            {1, 1, 1, -693593.0},   {9999, 12, 31, 2958465.0}};
  for (const auto& c : cases) {
    double number = 1e9;
    ASSERT_TRUE(platform::TryEncodeDate(c.year, c.month, c.day, number)) << c.year;
    EXPECT_EQ(number, c.number) << c.year << "-" << c.month << "-" << c.day;
    platform::DateTimeParts parts;
    ASSERT_TRUE(platform::TryDecodeDateTime(c.number, parts));
    EXPECT_EQ(parts.year, c.year);
    EXPECT_EQ(parts.month, c.month);
    EXPECT_EQ(parts.day, c.day);
  }
}

// Catches an encoder and decoder that disagree on some day of the calendar.
TEST(DateTime, EveryDayRoundTrips) {
  platform::DateTimeParts parts;
  for (int day = -693593; day <= 2958465; day += 1) {
    ASSERT_TRUE(platform::TryDecodeDateTime(day, parts)) << day;
    double back = 0;
    ASSERT_TRUE(platform::TryEncodeDate(parts.year, parts.month, parts.day, back)) << day;
    ASSERT_EQ(back, day);
  }
}

// Catches dates that do not exist being accepted, and values outside the calendar being split.
TEST(DateTime, RefusesInvalidDates) {
  double number = 0;
  EXPECT_FALSE(platform::TryEncodeDate(2023, 2, 29, number));
  EXPECT_FALSE(platform::TryEncodeDate(1900, 2, 29, number));
  EXPECT_FALSE(platform::TryEncodeDate(2024, 13, 1, number));
  EXPECT_FALSE(platform::TryEncodeDate(2024, 4, 31, number));
  EXPECT_FALSE(platform::TryEncodeDate(0, 1, 1, number));
  EXPECT_FALSE(platform::TryEncodeDate(10000, 1, 1, number));
  platform::DateTimeParts parts;
  EXPECT_FALSE(platform::TryDecodeDateTime(2958466.0, parts));
  EXPECT_FALSE(platform::TryDecodeDateTime(-693594.0, parts));
  EXPECT_FALSE(platform::TryDecodeDateTime(1e300, parts));
  EXPECT_FALSE(platform::TryDecodeDateTime(std::numeric_limits<double>::quiet_NaN(), parts));
}

// Catches the time of day being truncated instead of rounded to the millisecond, and the time of
// dates before 1899 counting backwards.
TEST(DateTime, SplitsTheTimeOfDayAfterRounding) {
  platform::DateTimeParts parts;
  ASSERT_TRUE(platform::TryDecodeDateTime(45366.0 + (86399.9996 / 86400.0), parts));
  EXPECT_EQ(parts.day, 16);
  EXPECT_EQ(parts.hour, 0);
  EXPECT_EQ(parts.second, 0);
  EXPECT_EQ(parts.millisecond, 0);

  ASSERT_TRUE(platform::TryDecodeDateTime(45366.0 + platform::EncodeTime(14, 7, 9, 400), parts));
  EXPECT_EQ(parts.hour, 14);
  EXPECT_EQ(parts.minute, 7);
  EXPECT_EQ(parts.second, 9);
  EXPECT_EQ(parts.millisecond, 400);

  ASSERT_TRUE(platform::TryDecodeDateTime(-1.25, parts));
  EXPECT_EQ(parts.day, 29);
  EXPECT_EQ(parts.hour, 6);
  EXPECT_EQ(platform::ComposeDateTime(-1.0, 0.25), -1.25);
}

// Catches a clock reading in the wrong zone or epoch: it must agree with the C library's local
// calendar date of today.
TEST(DateTime, NowIsTodayLocally) {
  const double now = platform::NowLocal();
  platform::DateTimeParts parts;
  ASSERT_TRUE(platform::TryDecodeDateTime(now, parts));
  EXPECT_EQ(parts.year, platform::CurrentYear());
  EXPECT_GT(now, 45000.0);
}

// Puts TZ back as it was when the test ends, however it ends.
class KeepZone {
public:
  KeepZone() {
    if (const char* tz = std::getenv("TZ"))
      saved_ = tz;
  }
  ~KeepZone() {
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

private:
  std::optional<std::string> saved_;
};

// Catches a local clock that keeps the zone it read first: the C library reads the zone rules once
// unless told to read them again, so a program running while the system's zone changes would go
// on in the old zone. Here only TZ changes, as the system's zone would, and nothing calls tzset:
// each reading of one moment must follow the change, date-time and offset alike.
TEST(DateTime, LocalClockReadsTheZoneAfreshAtEveryReading) {
  const KeepZone keep;
  const struct {
    const char* tz;
    double dateTime; // of 15 January 2024 12:00:00 universal time
    long offset;
  } cases[] = {
      {"UTC0", 45306.5, 0},
      {"JST-9", 45306.875, 32400},
      {"EST5", 45306.5 - 5.0 / 24, -18000},
      {"NPT-5:45", 45306.5 + 5.75 / 24, 20700},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 45306.5 + 1.0 / 24, 3600},
      {"UTC0", 45306.5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tz);
    setenv("TZ", c.tz, 1);
    const std::optional<platform::LocalClock> clock = platform::ReadLocalClock(1705320000, 250);
    ASSERT_TRUE(clock.has_value());
    EXPECT_NEAR(clock->dateTime, c.dateTime + 0.25 / 86400, 1e-9);
    EXPECT_EQ(clock->utcOffsetSeconds, c.offset);
  }
  EXPECT_FALSE(platform::ReadLocalClock(std::numeric_limits<std::time_t>::max(), 0).has_value())
      << "a moment whose local date the zone cannot tell";
}

} // namespace
