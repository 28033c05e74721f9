#pragma once
// Reads the date-time text of a data line with the user's settings.
//
// Everything before the first digit is passed over. The date is two or three numbers joined by
// the date separator (blanks allowed before numbers and separators); three numbers are month,
// day and year, the order in which data lines are written, whatever the user's short date
// format; two are month and day of the current year. A year of one or two digits falls in the
// hundred years that begin fifty years before the current year. A trailing date separator and
// blanks are passed over. The time starts at the first digit after the date: hours, then
// optionally minutes, seconds (after the time separator) and milliseconds (after the decimal
// separator); an AM/PM designator (the user's or "AM"/"PM", letter case ignored) may stand before
// the hours, right after the date or a blank, or after the last number. Text after the time is
// ignored. No digit after the date, or a single digit as the text's last character, means
// midnight. Where no valid date stands, the whole text, blanks aside, must be a time alone.
//
// Built once per file; TryParse neither throws nor allocates and is safe on any thread.
#include "platform/FormatSettings.h"

#include <string>
#include <string_view>

namespace platform {

class DateTimeParser {
public:
  DateTimeParser(const FormatSettings& settings, int currentYear);

  bool TryParse(std::string_view text, double& result) const;

  // Throws AppError("'<text>' is not a valid date and time").
  double Parse(std::string_view text) const;

private:
  enum class HalfOfDay { None, Am, Pm };

  struct Time {
    int hour = 0, minute = 0, second = 0, millisecond = 0;
  };

  bool ScanDate(std::string_view text, size_t& pos, double& date) const;
  bool ScanTime(std::string_view text, size_t& pos, HalfOfDay designator, double& time) const;
  HalfOfDay MatchDesignator(std::string_view text, size_t& pos) const;

  std::string dateSeparator_;
  std::string timeSeparator_;
  std::string decimalSeparator_;
  std::string amText_;
  std::string pmText_;
  int currentYear_;
};

} // namespace platform
