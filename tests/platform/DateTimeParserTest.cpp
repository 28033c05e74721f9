/*
 * Checks the date-time text reader against expected day numbers built with the calendar encoder.
 * Each parser is built from format settings and a fixed current year. TryParse reports success and
 * writes the value, while Parse throws an AppError carrying the message users see. Each case table
 * pairs a text with whether it should be accepted and the value it should give, compared within
 * 1e-9 of a day.
 */
#include "platform/DateTimeParser.h"

#include "platform/AppError.h"
#include "platform/DateTime.h"

#include <gtest/gtest.h>

namespace {

// Fixed so the results never depend on the clock: a text with no year takes it ("03/15" reads as
// 2025), and two-digit years are read relative to it (75 reads as 1975, 74 as 2074).
constexpr int kCurrentYear = 2025;

// Day number of a valid date; an invalid one fails the test and yields 0 instead of stopping it.
double Date(int y, int m, int d) {
  double v = 0;
  EXPECT_TRUE(platform::TryEncodeDate(y, m, d, v));
  return v;
}

// Adds the time of day, as a fraction of a day from EncodeTime, to the date's day number; for
// example, At(2024, 3, 15, 14, 7, 9) is 15 March 2024 plus 14 h 7 min 9 s.
double At(int y, int mo, int d, int h, int mi = 0, int s = 0, int ms = 0) {
  return Date(y, mo, d) + platform::EncodeTime(h, mi, s, ms);
}

// The value is meaningful only when ok is true.
struct Case {
  const char* text;
  bool ok;
  double value;
};

// Catches date-time texts read against the rules: month-day-year order, year window, designators,
// midnight cases, ignored text, time-only texts, and what must fail.
TEST(DateTimeParser, EnglishUnitedStates) {
  const platform::DateTimeParser parser(platform::FormatSettings::EnglishUnitedStates(),
                                        kCurrentYear);
  const Case cases[] = {
      {"03/15/24 12:07:05AM", true, At(2024, 3, 15, 0, 7, 5)},
      {"03/15/24 02:07:09PM", true, At(2024, 3, 15, 14, 7, 9)},
      {"03/15/24 12:00:00PM", true, At(2024, 3, 15, 12)},
      {"03/15/24 01:00:00 pm", true, At(2024, 3, 15, 13)},
      {"03/15/24 11:30", true, At(2024, 3, 15, 11, 30)},
      {"03/15/24 23:30:15.250", true, At(2024, 3, 15, 23, 30, 15, 250)},
      {"08/10/14 12:00:00 AM", true, platform::kBaseDateTime},
      {"  03 / 15 / 2024  09:00:00", true, At(2024, 3, 15, 9)},
      {"xx03/15/24 09:00:00 trailing text", true, At(2024, 3, 15, 9)},
      {"03/15/24", true, Date(2024, 3, 15)},
      {"03/15/24/", true, Date(2024, 3, 15)},
      {"03/15/24 abc", true, Date(2024, 3, 15)},
      {"03/15/24 x5", true, Date(2024, 3, 15)},
      {"03/15/24 PM 02:00", true, At(2024, 3, 15, 14)},
      {"03/15/24PM 02:00", true, At(2024, 3, 15, 14)},
      {"03/15/24 xPM 02:00", true, At(2024, 3, 15, 2)},
      {"03/15 10:00", true, At(kCurrentYear, 3, 15, 10)},
      {"03/15", true, Date(kCurrentYear, 3, 15)},
      {"01/02/75", true, Date(1975, 1, 2)},
      {"01/02/74", true, Date(2074, 1, 2)},
      {"01/02/0074", true, Date(74, 1, 2)},
      {"01/02/1", true, Date(2001, 1, 2)},
      {"12:30", true, platform::EncodeTime(12, 30, 0, 0)},
      {" 12:30:15 PM ", true, platform::EncodeTime(12, 30, 15, 0)},
      {"AM 12:30", true, platform::EncodeTime(0, 30, 0, 0)},
      {"", false, 0},
      {"   ", false, 0},
      {"no digits", false, 0},
      {"13/15/24 10:00", false, 0},
      {"02/30/24", false, 0},
      {"03/15/24 24:00:00", false, 0},
      {"03/15/24 10:60:00", false, 0},
      {"03/15/24 13:00:00PM", false, 0},
      {"03/15/24 00:00:00AM", false, 0},
      {"03/15/24 10:00:00.1000", false, 0},
      {"03-15-24 10:00:00", false, 0},
      {"x12:30", false, 0},
      {"12:30 extra", false, 0},
      {"99999999999999999999/1/1", false, 0},
  };
  for (const auto& c : cases) {
    double value = -1;
    const bool ok = parser.TryParse(c.text, value);
    EXPECT_EQ(ok, c.ok) << "'" << c.text << "'";
    // The value is compared only when the parser and the case both report success, so a rejected
    // text's output is never checked.
    if (ok && c.ok) {
      EXPECT_NEAR(value, c.value, 1e-9) << "'" << c.text << "'";
    }
  }
}

// Catches the short date format deciding the order: the writer always writes month, day, year,
// so the reader reads them so in every locale; other separators and designators are the user's.
TEST(DateTimeParser, OtherLocalesReadTheWritersOrder) {
  // Day-first settings with "." for both date and time separators: the reader must still take
  // month, day, year in that order.
  platform::FormatSettings s;
  s.shortDateFormat = "%d.%m.%Y";
  s.dateSeparator = ".";
  s.timeSeparator = ".";
  s.decimalSeparator = ",";
  s.amText = "vorm.";
  s.pmText = "nachm.";
  const platform::DateTimeParser parser(s, kCurrentYear);
  double value = 0;
  ASSERT_TRUE(parser.TryParse("03.15.24 02.07.09nachm.", value));
  EXPECT_NEAR(value, At(2024, 3, 15, 14, 7, 9), 1e-9);
  ASSERT_TRUE(parser.TryParse("03.15.24 02.07.09PM", value));
  EXPECT_NEAR(value, At(2024, 3, 15, 14, 7, 9), 1e-9);
  // With "," as the decimal separator, the expected value takes ",5" as 5 milliseconds.
  ASSERT_TRUE(parser.TryParse("03.15.24 02.07.09,5", value));
  EXPECT_NEAR(value, At(2024, 3, 15, 2, 7, 9, 5), 1e-9);
  // A "/" file under "." separators: no date, and not a time alone.
  EXPECT_FALSE(parser.TryParse("03/15/24 02:07:09PM", value));

  // "/" now matches the text's date separator, so the date reads again even though the format puts
  // the year first.
  s.shortDateFormat = "%Y-%m-%d";
  s.dateSeparator = "/";
  s.timeSeparator = "-";
  const platform::DateTimeParser yearFirst(s, kCurrentYear);
  // Another time separator leaves the hour alone, on the 24-hour clock.
  ASSERT_TRUE(yearFirst.TryParse("03/15/24 02:07:09PM", value));
  EXPECT_NEAR(value, At(2024, 3, 15, 2), 1e-9);
}

// Catches a wrong message text for the error box.
TEST(DateTimeParser, ThrowsTheMessageUsersSee) {
  const platform::DateTimeParser parser(platform::FormatSettings::EnglishUnitedStates(),
                                        kCurrentYear);
  try {
    // 31 lands in the month position, so the text is refused and the message quotes it unchanged.
    parser.Parse("31/12/24 10:00");
    FAIL();
  } catch (const platform::AppError& e) {
    EXPECT_STREQ(e.what(), "'31/12/24 10:00' is not a valid date and time");
  }
  // An empty text throws as well rather than yielding a value.
  EXPECT_THROW(parser.Parse(""), platform::AppError);
}

} // namespace
