#include "platform/DateTimeText.h"

#include "platform/AppError.h"
#include "platform/DateTime.h"

#include "common/TestLocales.h"

#include <gtest/gtest.h>

namespace {

constexpr double kMarch15 = 45366.0; // 15 March 2024

platform::FormatSettings DayFirstDotsNoDesignators() {
  platform::FormatSettings s;
  s.dateSeparator = ".";
  s.timeSeparator = ".";
  s.shortDateFormat = "%d.%m.%Y";
  s.longTimeFormat = "%H.%M.%S";
  s.amText = "";
  s.pmText = "";
  s.decimalSeparator = ",";
  return s;
}

struct Case {
  double dateTime;
  const char* dataText;
  const char* nameText;
};

// Catches errors in the "mm/dd/yy hh:mm:ssampm" and "mmddyy-hhmmssampm" pieces: 12-hour clock,
// rounding to the millisecond before splitting, two-digit fields.
TEST(DateTimeText, DataAndNamePatterns) {
  const auto us = platform::FormatSettings::EnglishUnitedStates();
  const Case cases[] = {
      {kMarch15 + platform::EncodeTime(0, 7, 5, 0), "03/15/24 12:07:05AM", "031524-120705AM"},
      {kMarch15 + platform::EncodeTime(14, 7, 9, 400), "03/15/24 02:07:09PM", "031524-020709PM"},
      {kMarch15 + platform::EncodeTime(12, 0, 0, 0), "03/15/24 12:00:00PM", "031524-120000PM"},
      {kMarch15 + platform::EncodeTime(13, 0, 0, 0), "03/15/24 01:00:00PM", "031524-010000PM"},
      {kMarch15 + platform::EncodeTime(11, 59, 59, 999), "03/15/24 11:59:59AM", "031524-115959AM"},
      {kMarch15 + 86399.9996 / 86400.0, "03/16/24 12:00:00AM", "031624-120000AM"},
      {platform::kBaseDateTime, "08/10/14 12:00:00AM", "081014-120000AM"},
      {2.0, "01/01/00 12:00:00AM", "010100-120000AM"},
      {-1.25, "12/29/99 06:00:00AM", "122999-060000AM"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::FormatDataDateTime(c.dateTime, us), c.dataText);
    EXPECT_EQ(platform::FormatFileNameDateTime(c.dateTime, us), c.nameText);
  }
}

// Catches hard-wired separators and a lost half of the day where the locale has no AM/PM texts.
TEST(DateTimeText, UsesTheUsersSeparatorsAndWritesAmPmWhereTheLocaleHasNone) {
  const auto s = DayFirstDotsNoDesignators();
  EXPECT_EQ(platform::FormatDataDateTime(kMarch15 + platform::EncodeTime(14, 7, 9, 0), s),
            "03.15.24 02.07.09PM");
  EXPECT_EQ(platform::FormatDataDateTime(kMarch15 + platform::EncodeTime(2, 7, 9, 0), s),
            "03.15.24 02.07.09AM");
  EXPECT_EQ(platform::FormatFileNameDateTime(kMarch15 + platform::EncodeTime(14, 7, 9, 0), s),
            "031524-020709PM");

  platform::FormatSettings german = s;
  german.amText = "vorm.";
  german.pmText = "nachm.";
  EXPECT_EQ(platform::FormatDataDateTime(kMarch15 + platform::EncodeTime(14, 7, 9, 0), german),
            "03.15.24 02.07.09nachm.");
}

// Catches a crash or garbage for date-times the calendar cannot hold.
TEST(DateTimeText, RefusesDateTimesOutsideTheCalendar) {
  const auto us = platform::FormatSettings::EnglishUnitedStates();
  EXPECT_THROW(platform::FormatDataDateTime(1e12, us), platform::AppError);
  EXPECT_THROW(platform::FormatFileNameDateTime(-1e12, us), platform::AppError);
  EXPECT_EQ(platform::FormatAxisLabel(1e12, us), "");
}

// Catches axis labels that show a time at midnight, drop it one millisecond later, or ignore the
// user's date and time formats.
TEST(DateTimeText, AxisLabels) {
  const auto us = platform::FormatSettings::EnglishUnitedStates();
  EXPECT_EQ(platform::FormatAxisLabel(kMarch15, us), "03/15/2024");
  EXPECT_EQ(platform::FormatAxisLabel(kMarch15 + platform::EncodeTime(0, 0, 0, 1), us),
            "03/15/2024 12:00:00 AM");
  EXPECT_EQ(platform::FormatAxisLabel(kMarch15 + platform::EncodeTime(14, 7, 9, 0), us),
            "03/15/2024 02:07:09 PM");
  const auto s = DayFirstDotsNoDesignators();
  EXPECT_EQ(platform::FormatAxisLabel(kMarch15 + platform::EncodeTime(14, 7, 9, 0), s),
            "15.03.2024 14.07.09");
  platform::FormatSettings composite = s;
  composite.shortDateFormat = "%F";
  composite.longTimeFormat = "%T";
  EXPECT_EQ(platform::FormatAxisLabel(kMarch15 + platform::EncodeTime(9, 5, 0, 0), composite),
            "2024-03-15 09:05:00");
}

// Catches axis labels that lose the half of the day where a 12-hour time pattern comes with empty
// AM and PM texts: 02:07:09 and 14:07:09 read the same. "AM" and "PM" stand in for them, as in the
// data lines.
TEST(DateTimeText, AxisLabelsWriteAmPmWhereTheLocaleHasNone) {
  auto s = platform::FormatSettings::EnglishUnitedStates();
  s.amText = "";
  s.pmText = "";
  EXPECT_EQ(platform::FormatAxisLabel(kMarch15 + platform::EncodeTime(2, 7, 9, 0), s),
            "03/15/2024 02:07:09 AM");
  EXPECT_EQ(platform::FormatAxisLabel(kMarch15 + platform::EncodeTime(14, 7, 9, 0), s),
            "03/15/2024 02:07:09 PM");

  // Real locales with a 12-hour time pattern and no AM/PM texts, read as the program reads them.
  for (const char* name : {"hy_AM.UTF-8", "ms_MY.UTF-8", "sm_WS.UTF-8"}) {
    SCOPED_TRACE(name);
    test::ScopedLocale locale(name);
    ASSERT_TRUE(locale.ok());
    const auto real = platform::FormatSettings::FromLocale();
    const std::string morning =
        platform::FormatAxisLabel(kMarch15 + platform::EncodeTime(2, 7, 9, 0), real);
    const std::string afternoon =
        platform::FormatAxisLabel(kMarch15 + platform::EncodeTime(14, 7, 9, 0), real);
    EXPECT_NE(morning.find("02:07:09 AM"), std::string::npos) << morning;
    EXPECT_NE(afternoon.find("02:07:09 PM"), std::string::npos) << afternoon;
  }
}

// Catches day and month names in axis labels taken from the process's locale (strftime), which
// Qt sets from the environment at start, rather than from the settings the label is made with.
TEST(DateTimeText, AxisLabelNamesComeFromTheSettings) {
  test::ScopedLocale locale("de_DE.UTF-8");
  ASSERT_TRUE(locale.ok());
  auto s = platform::FormatSettings::EnglishUnitedStates();
  s.shortDateFormat = "%A, %d %B, %Y (%a %b)";
  EXPECT_EQ(platform::FormatAxisLabel(kMarch15, s), "Friday, 15 March, 2024 (Fri Mar)");
  s.longDayNames[5] = "vendredi";
  s.longMonthNames[2] = "mars";
  s.shortDayNames[5] = "ven.";
  s.shortMonthNames[2] = "mars";
  EXPECT_EQ(platform::FormatAxisLabel(kMarch15, s), "vendredi, 15 mars, 2024 (ven. mars)");
}

// Catches axis labels with a conversion the C library computes from fields it was not given: the
// day of year was always 001 and the week numbers counted from it. And catches a zone, or the
// seconds since 1970 that depend on it, in a label: the date-times carry none. They go with the
// blank that separates them from the rest, the one before them, else the one after.
TEST(DateTimeText, AxisLabelConversionsTheCLibraryComputes) {
  double january1st2021 = 0;
  double december30th2024 = 0;
  ASSERT_TRUE(platform::TryEncodeDate(2021, 1, 1, january1st2021));
  ASSERT_TRUE(platform::TryEncodeDate(2024, 12, 30, december30th2024));
  const struct {
    const char* dateFormat;
    double dateTime;
    const char* text;
  } cases[] = {
      {"%j %U %W %V %G %g %u %w", kMarch15, "075 10 11 11 2024 24 5 5"},
      {"%j %U %W %V %G %g %u %w", january1st2021, "001 00 00 53 2020 20 5 5"},
      {"%j %U %W %V %G %g %u %w", december30th2024, "365 52 53 01 2025 25 1 1"},
      {"%d.%m. %Z", kMarch15, "15.03."},
      {"%Z %d.%m.", kMarch15, "15.03."},
      {"%d %z %m", kMarch15, "15 03"},
      {"[%Z]%d/%s%m", kMarch15, "[]15/03"},
      {"%d%%Z", kMarch15, "15%Z"},
  };
  for (const auto& c : cases) {
    auto s = platform::FormatSettings::EnglishUnitedStates();
    s.shortDateFormat = c.dateFormat;
    EXPECT_EQ(platform::FormatAxisLabel(c.dateTime, s), c.text) << c.dateFormat;
  }
}

// Catches the zone the C library names in real locales' time patterns: "GMT" in London in the
// summer (the date-time it was given had no zone and no summer time), "+0000" for nb_NO's "%z".
// ar_EG puts the zone first.
TEST(DateTimeText, AxisLabelsInLocalesWhoseTimeNamesTheZone) {
  const test::ScopedZone london("Europe/London");
  const double sixAm = platform::kBaseDateTime + platform::EncodeTime(6, 0, 0, 0);
  const struct {
    const char* locale;
    const char* text;
  } cases[] = {
      {"en_PH.UTF-8", "Sunday, 10 August, 2014 06:00:00 AM"},
      {"ar_EG.UTF-8", "10 \u0623\u063a\u0633, 2014 06:00:00 \u0635"},
      {"zh_SG.UTF-8", "2014\u5e7408\u670810\u65e5 06\u65f600\u520600\u79d2"},
      {"nb_NO.UTF-8", "10. aug. 2014 kl. 06.00"},
  };
  for (const auto& c : cases) {
    test::ScopedLocale locale(c.locale);
    ASSERT_TRUE(locale.ok());
    EXPECT_EQ(platform::FormatAxisLabel(sixAm, platform::FormatSettings::FromLocale()), c.text)
        << c.locale;
  }
}

} // namespace
