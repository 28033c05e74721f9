#include "platform/FormatSettings.h"

#include "common/TestLocales.h"

#include <cctype>
#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Catches separators taken from the wrong place of the locale's date and time patterns: the
// comma after a weekday name ("%A, %d %B, %Y") taken as the date separator gave data lines that
// "&Open..." refused at their first line; a letter, a blank or nothing between the numbers must
// give the fallback as well.
TEST(FormatSettings, SeparatorsFromPatterns) {
  const struct {
    const char* pattern;
    const char* separator;
  } cases[] = {
      {"%m/%d/%y", "/"},
      {"%d.%m.%Y", "."},
      {"%Y-%m-%d", "-"},
      {"%D", "/"},
      {"%F", "-"},
      {"%T", ":"},
      {"%r", ":"},
      {"%H.%M.%S", "."},
      {"%Y. %m. %d.", "."},
      {"%-d.%-m.%Y", "."},
      {"%Ey/%m/%d", "/"},
      {"%d/%m-%Y", "/"},
      {"%I:%M:%S %p %Z", ":"},
      {"%Z %I:%M:%S %p", ":"},      // a zone name before the numbers
      {"%p%I.%M.%S %Z", "."},       // te_IN
      {"kl. %H.%M %z", "."},        // nb_NO
      {"%a\xD8\x8C %d-%m-%Y", "-"}, // an Arabic comma after the weekday
      // Weekday first: the comma follows a name, and names stand between the numbers.
      {"%A, %d %B, %Y", "?"},        // en_PH
      {"%A, %B %d, %Y", "?"},        // en_HK
      {"%a, %Y.eko %bren %da", "?"}, // eu_ES
      {"%A, %d ta %b, %Y", "?"},     // mt_MT
      {"%d %b, %Y", "?"},
      {"%OC%Oy %b %Od %A", "?"}, // nothing between century and year
      // Letters between the numbers.
      {"%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "?"},   // ja_JP, zh_CN
      {"%H\xE6\x99\x82%M\xE5\x88\x86%S\xE7\xA7\x92", "?"},   // ja_JP
      {"%Y\xEB\x85\x84 %m\xEC\x9B\x94 %d\xEC\x9D\xBC", "?"}, // ko_KR
      {"%Y.eko %d", "."}, // a letter after the separator does no harm
      // A comma, blanks or nothing between the numbers.
      {"%d, %m, %Y", "?"},
      {"%d %m %Y", "?"},
      {"%d%m%Y", "?"},
      {"%d", "?"},
      {"", "?"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::FormatSettings::SeparatorOf(c.pattern, "?"), c.separator) << c.pattern;
}

// Catches a wrong reading of the locale: the POSIX locale, always present, has fixed settings.
TEST(FormatSettings, PosixLocale) {
  const char* previous = std::getenv("LC_ALL");
  const std::string saved = previous ? previous : "";
  setenv("LC_ALL", "C", 1);
  const auto s = platform::FormatSettings::FromLocale();
  if (previous)
    setenv("LC_ALL", saved.c_str(), 1);
  else
    unsetenv("LC_ALL");
  EXPECT_EQ(s.dateSeparator, "/");
  EXPECT_EQ(s.timeSeparator, ":");
  EXPECT_EQ(s.shortDateFormat, "%m/%d/%y");
  EXPECT_EQ(s.longTimeFormat, "%H:%M:%S");
  EXPECT_EQ(s.amText, "AM");
  EXPECT_EQ(s.pmText, "PM");
  EXPECT_EQ(s.decimalSeparator, ".");
  EXPECT_EQ(s.codeset, "ANSI_X3.4-1968");
  EXPECT_EQ(s.longMonthNames[2], "March");
  EXPECT_EQ(s.shortDayNames[0], "Sun");
}

struct RealLocale {
  const char* name;
  const char* dateSeparator;
  const char* timeSeparator;
  const char* decimalSeparator;
  const char* amText;
  const char* march; // the long name of the third month, in UTF-8
};

void PrintTo(const RealLocale& c, std::ostream* os) {
  *os << c.name;
}

class FormatSettingsInRealLocale : public testing::TestWithParam<RealLocale> {};

// Catches settings read wrongly from real locales, as the program reads them at start: the
// separators of weekday-first, year-first and East Asian patterns, the comma decimal, and texts
// of a locale whose codeset is not UTF-8 handed on in that codeset rather than in UTF-8.
TEST_P(FormatSettingsInRealLocale, ReadsTheLocalesSettings) {
  const RealLocale& c = GetParam();
  test::ScopedLocale locale(c.name);
  ASSERT_TRUE(locale.ok());
  const auto s = platform::FormatSettings::FromLocale();
  EXPECT_EQ(s.dateSeparator, c.dateSeparator);
  EXPECT_EQ(s.timeSeparator, c.timeSeparator);
  EXPECT_EQ(s.decimalSeparator, c.decimalSeparator);
  EXPECT_EQ(s.amText, c.amText);
  EXPECT_EQ(s.longMonthNames[2], c.march);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, FormatSettingsInRealLocale,
    testing::Values(RealLocale{"de_DE.UTF-8", ".", ":", ",", "", "M\xC3\xA4rz"},
                    RealLocale{"en_PH.UTF-8", "/", ":", ".", "AM", "March"},
                    RealLocale{"en_HK.UTF-8", "/", ":", ".", "AM", "March"},
                    RealLocale{"eu_ES.UTF-8", "/", ":", ",", "", "martxoa"},
                    RealLocale{"mt_MT.UTF-8", "/", ":", ".", "", "Marzu"},
                    RealLocale{"hu_HU.UTF-8", "-", ":", ",", "", "m\xC3\xA1rcius"},
                    RealLocale{"ja_JP.UTF-8", "/", ":", ".", "\xE5\x8D\x88\xE5\x89\x8D",
                               "3\xE6\x9C\x88"},
                    RealLocale{"el_GR.ISO-8859-7", "/", ":", ",", "\xCF\x80\xCE\xBC",
                               "\xCE\x9C\xCE\xB1\xCF\x81\xCF\x84\xCE\xAF\xCE\xBF\xCF\x85"}),
    [](const testing::TestParamInfo<RealLocale>& info) {
      std::string name = info.param.name;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch)))
          ch = '_';
      }
      return name;
    });

} // namespace
