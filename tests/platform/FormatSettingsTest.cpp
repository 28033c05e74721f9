#include "platform/FormatSettings.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Catches separators taken from the wrong place of the locale's date and time patterns.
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
      {"%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "\xE5\xB9\xB4"},
      {"%Ey/%m/%d", "/"},
      {"%d%m%Y", "?"},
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
}

} // namespace
