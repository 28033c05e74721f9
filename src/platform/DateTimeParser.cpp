/*
 * Turns a data line's date-time text into a date-time number. TryParse runs in two stages:
 * ScanDate reads the month, day and optional year from the first digit on. TryParse then walks to
 * the next digit, picking up an AM/PM designator on the way, and hands it to ScanTime, which
 * applies it to the hours. When no date can be read, TryParse starts again at the beginning and
 * needs the whole text to be a time. Parse only turns a false from TryParse into an AppError.
 */
#include "platform/DateTimeParser.h"

#include "platform/AppError.h"
#include "platform/DateTime.h"

namespace platform {

namespace {

// Numbers larger than this are no part of any valid date or time; reading stops growing the
// value there so that long digit runs cannot overflow.
constexpr int kNumberCap = 100'000;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

void SkipBlanks(std::string_view text, size_t& pos) {
  while (pos < text.size() && text[pos] == ' ')
    ++pos;
}

bool At(std::string_view text, size_t pos, std::string_view what) {
  return !what.empty() && text.substr(pos, what.size()) == what;
}

// Reads a run of digits; false when none stands at pos.
bool ScanNumber(std::string_view text, size_t& pos, int& value, int& digits) {
  value = 0;
  digits = 0;
  while (pos < text.size() && IsDigit(text[pos])) {
    if (value < kNumberCap)
      value = value * 10 + (text[pos] - '0');
    ++digits;
    ++pos;
  }
  return digits > 0;
}

char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Letter case is ignored for ASCII letters; other characters must match as written.
bool AtIgnoringCase(std::string_view text, size_t pos, std::string_view what) {
  if (what.empty() || text.size() - pos < what.size())
    return false;
  for (size_t i = 0; i < what.size(); ++i) {
    if (AsciiUpper(text[pos + i]) != AsciiUpper(what[i]))
      return false;
  }
  return true;
}

} // namespace

DateTimeParser::DateTimeParser(const FormatSettings& settings, int currentYear)
    : dateSeparator_(settings.dateSeparator), timeSeparator_(settings.timeSeparator),
      decimalSeparator_(settings.decimalSeparator), amText_(settings.amText),
      pmText_(settings.pmText), currentYear_(currentYear) {}

DateTimeParser::HalfOfDay DateTimeParser::MatchDesignator(std::string_view text,
                                                          size_t& pos) const {
  // The settings' texts are tried before the English ones and the first match wins; pos moves past
  // the matched text only.
  const std::string_view candidates[] = {amText_, pmText_, "AM", "PM"};
  const HalfOfDay halves[] = {HalfOfDay::Am, HalfOfDay::Pm, HalfOfDay::Am, HalfOfDay::Pm};
  for (int i = 0; i < 4; ++i) {
    if (AtIgnoringCase(text, pos, candidates[i])) {
      pos += candidates[i].size();
      return halves[i];
    }
  }
  return HalfOfDay::None;
}

bool DateTimeParser::ScanDate(std::string_view text, size_t& pos, double& date) const {
  int numbers[3];
  int digits[3];
  int count = 0;
  if (!ScanNumber(text, pos, numbers[0], digits[0]))
    return false;
  count = 1;
  SkipBlanks(text, pos);
  if (!At(text, pos, dateSeparator_))
    return false;
  pos += dateSeparator_.size();
  SkipBlanks(text, pos);
  if (!ScanNumber(text, pos, numbers[1], digits[1]))
    return false;
  count = 2;
  SkipBlanks(text, pos);
  if (At(text, pos, dateSeparator_)) {
    pos += dateSeparator_.size();
    SkipBlanks(text, pos);
    if (ScanNumber(text, pos, numbers[2], digits[2])) {
      count = 3;
      SkipBlanks(text, pos);
      if (At(text, pos, dateSeparator_))
        pos += dateSeparator_.size();
      SkipBlanks(text, pos);
    }
  }

  // Month, day, year: the order the data file writer uses in every locale.
  const int month = numbers[0];
  const int day = numbers[1];
  int year = currentYear_;
  if (count == 3) {
    year = numbers[2];
    // A year of one or two digits is moved into the window that starts fifty years back. With
    // current year 2024 the window starts at 1974, whose century is 1900: "24" gives 1924, below
    // 1974, so 2024; "80" gives 1980 and stays.
    if (digits[2] <= 2) {
      const int windowStart = currentYear_ - 50;
      year += windowStart - windowStart % 100;
      if (year < windowStart)
        year += 100;
    }
  }
  return TryEncodeDate(year, month, day, date);
}

bool DateTimeParser::ScanTime(std::string_view text, size_t& pos, HalfOfDay designator,
                              double& time) const {
  SkipBlanks(text, pos);
  if (designator == HalfOfDay::None) {
    designator = MatchDesignator(text, pos);
    SkipBlanks(text, pos);
  }
  Time t;
  int digits = 0;
  if (!ScanNumber(text, pos, t.hour, digits))
    return false;
  // A separator counts only when a digit follows it, so in "9: 30" or "9:" the colon is left
  // unread and the time stops at the hours.
  auto separatorThenDigit = [&](const std::string& separator) {
    return At(text, pos, separator) && pos + separator.size() < text.size()
           && IsDigit(text[pos + separator.size()]);
  };
  if (separatorThenDigit(timeSeparator_)) {
    pos += timeSeparator_.size();
    ScanNumber(text, pos, t.minute, digits);
    if (separatorThenDigit(timeSeparator_)) {
      pos += timeSeparator_.size();
      ScanNumber(text, pos, t.second, digits);
      if (separatorThenDigit(decimalSeparator_)) {
        pos += decimalSeparator_.size();
        ScanNumber(text, pos, t.millisecond, digits);
      }
    }
  }
  // The trailing designator is looked for on a copy of pos, so blanks are consumed only when a
  // designator follows them.
  size_t afterNumbers = pos;
  SkipBlanks(text, afterNumbers);
  const HalfOfDay trailing = MatchDesignator(text, afterNumbers);
  if (trailing != HalfOfDay::None) {
    designator = trailing;
    pos = afterNumbers;
  }

  // 12 AM becomes 0 and 12 PM stays 12, while 1 PM becomes 13; an hour of 0 or above 12 with a
  // designator fails.
  if (designator != HalfOfDay::None) {
    if (t.hour < 1 || t.hour > 12)
      return false;
    if (t.hour == 12)
      t.hour = 0;
    if (designator == HalfOfDay::Pm)
      t.hour += 12;
  }
  if (t.hour >= 24 || t.minute >= 60 || t.second >= 60 || t.millisecond >= 1000)
    return false;
  time = EncodeTime(t.hour, t.minute, t.second, t.millisecond);
  return true;
}

bool DateTimeParser::TryParse(std::string_view text, double& result) const {
  size_t pos = 0;
  while (pos < text.size() && !IsDigit(text[pos]))
    ++pos;

  double date = 0;
  if (pos < text.size() && ScanDate(text, pos, date)) {
    const size_t dateEnd = pos;
    HalfOfDay designator = HalfOfDay::None;
    while (pos < text.size() && !IsDigit(text[pos])) {
      // A designator is only recognised right where the date ended or after a blank, so letters
      // inside a word do not match; after a match the loop continues without stepping, since
      // MatchDesignator has already moved pos.
      if (designator == HalfOfDay::None && (pos == dateEnd || text[pos - 1] == ' ')) {
        designator = MatchDesignator(text, pos);
        if (designator != HalfOfDay::None)
          continue;
      }
      ++pos;
    }
    // For example "03/15/24 x" and "03/15/24 5" both give the date at midnight.
    if (pos + 1 >= text.size()) { // no digit, or one as the last character
      result = date;
      return true;
    }
    double time = 0;
    if (!ScanTime(text, pos, designator, time))
      return false;
    result = ComposeDateTime(date, time);
    return true;
  }

  // No valid date: the text must be a time alone.
  pos = 0;
  double time = 0;
  if (!ScanTime(text, pos, HalfOfDay::None, time))
    return false;
  SkipBlanks(text, pos);
  if (pos != text.size())
    return false;
  result = time;
  return true;
}

double DateTimeParser::Parse(std::string_view text) const {
  double result = 0;
  if (!TryParse(text, result))
    throw AppError("'" + std::string(text) + "' is not a valid date and time");
  return result;
}

} // namespace platform
