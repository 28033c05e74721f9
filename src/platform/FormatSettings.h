#pragma once
// The user's date, time and number settings, as UTF-8 texts. Data lines, default file names and
// the chart's X-axis labels are all written and read with one of these. The short date and long
// time formats are strftime-like patterns ("%m/%d/%Y", "%I:%M:%S %p").
//
// A plain value: copy it freely, read it on any thread. Nothing here depends on the process's
// global locale (which Qt sets from the environment at start): every text the program writes
// comes from these settings.
#include <array>
#include <string>

namespace platform {

struct FormatSettings {
  std::string dateSeparator = "/";
  std::string timeSeparator = ":";
  std::string shortDateFormat = "%m/%d/%Y";
  std::string longTimeFormat = "%I:%M:%S %p";
  std::string amText = "AM";
  std::string pmText = "PM";
  std::string decimalSeparator = ".";
  // The locale's character set of plain text files ("UTF-8", "ISO-8859-1", "ANSI_X3.4-1968"...).
  std::string codeset = "CP1252";
  // The names the patterns' %b, %B, %a and %A stand for; months from January, days from Sunday.
  std::array<std::string, 12> shortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> longMonthNames = {"January",   "February", "March",    "April",
                                                "May",       "June",     "July",     "August",
                                                "September", "October",  "November", "December"};
  std::array<std::string, 7> shortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> longDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                             "Thursday", "Friday", "Saturday"};

  // A locale's own texts, as nl_langinfo gives them, in the locale's codeset.
  struct LocaleTexts {
    std::string dateFormat;                                      // D_FMT
    std::string timeFormat;                                      // T_FMT
    std::string ampmTimeFormat;                                  // T_FMT_AMPM, what %r stands for
    std::string amText;                                          // AM_STR
    std::string pmText;                                          // PM_STR
    std::string radix;                                           // RADIXCHAR
    std::string codeset;                                         // CODESET
    std::array<std::string, 12> shortMonthNames, longMonthNames; // ABMON_1..., MON_1...
    std::array<std::string, 7> shortDayNames, longDayNames;      // ABDAY_1..., DAY_1...
  };

  // The settings of the user's POSIX locale (LANG, LC_ALL, LC_TIME, LC_NUMERIC, LC_CTYPE), read
  // through nl_langinfo. It does not touch the process's global locale, so any thread may call it.
  static FormatSettings FromLocale();

  // The settings for a locale's texts: its texts converted to UTF-8, composite conversions of the
  // patterns expanded, the separators taken from the patterns (SeparatorOf, "/" and ":" where
  // they give none), "." where the radix is empty. Names left empty keep the English ones.
  static FormatSettings FromLocaleTexts(const LocaleTexts& texts);

  // English (United States): "/", ":", ".", "AM"/"PM", Western European text (CP1252).
  static FormatSettings EnglishUnitedStates();

  // The separator of a strftime-like date or time pattern: the text between its first two
  // numbers that follow each other with no other conversion between them, blanks skipped, its
  // first character ("%d.%m.%Y" -> ".", "%Y. %m. %d." -> "."). Composite conversions (%D, %F,
  // %T, %R, %r) count as what they stand for. Returns `fallback` where that gives nothing, a
  // comma, a letter or a digit, so that every data line written with the separator reads back
  // ("%A, %d %B, %Y", "%Y<year sign>%m<month sign>%d<day sign>", "%d%m%Y").
  static std::string SeparatorOf(const std::string& pattern, const std::string& fallback);
};

} // namespace platform
