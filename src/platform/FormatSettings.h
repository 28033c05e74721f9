#pragma once
// The user's date, time and number settings, as UTF-8 texts. Data lines, default file names and
// the chart's X-axis labels are all written and read with one of these. The short date and long
// time formats are strftime-like patterns ("%m/%d/%Y", "%I:%M:%S %p").
//
// A plain value: copy it freely, read it on any thread.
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

  // The settings of the user's POSIX locale (LANG, LC_ALL, LC_TIME, LC_NUMERIC, LC_CTYPE), read
  // through nl_langinfo. It does not touch the process's global locale, so any thread may call it.
  static FormatSettings FromLocale();

  // English (United States): "/", ":", ".", "AM"/"PM", Western European text (CP1252).
  static FormatSettings EnglishUnitedStates();

  // The separator a strftime-like date or time pattern puts between its first two numbers: the
  // first character of literal text after the first conversion, blanks skipped ("%d.%m.%Y" ->
  // "."). Composite conversions (%D, %F, %T, %R, %r) count as what they stand for. Returns
  // `fallback` when the pattern has no such text.
  static std::string SeparatorOf(const std::string& pattern, const std::string& fallback);
};

} // namespace platform
