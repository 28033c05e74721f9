#include "platform/DateTimeText.h"

#include "platform/AppError.h"
#include "platform/DateTime.h"

#include <ctime>
#include <locale.h>
#include <time.h>

namespace platform {

namespace {

DateTimeParts DecodeOrThrow(double dateTime) {
  DateTimeParts parts;
  if (!TryDecodeDateTime(dateTime, parts))
    throw AppError("Invalid date-time value");
  return parts;
}

void AppendTwoDigits(std::string& out, int value) {
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

int Hour12(int hour) {
  const int h = hour % 12;
  return h == 0 ? 12 : h;
}

const std::string& HalfOfDayText(int hour, const FormatSettings& settings) {
  static const std::string am = "AM";
  static const std::string pm = "PM";
  if (hour < 12)
    return settings.amText.empty() ? am : settings.amText;
  return settings.pmText.empty() ? pm : settings.pmText;
}

void AppendNumber(std::string& out, int value, int width, char pad) {
  std::string digits = std::to_string(value);
  for (int i = static_cast<int>(digits.size()); i < width; ++i)
    out += pad;
  out += digits;
}

// Days since 1 January of the date's year: what the day of year (%j) and the week numbers (%U,
// %W, %V, %G, %g) are counted from.
int DayOfYear(const DateTimeParts& p) {
  int days = p.day - 1;
  for (int month = 1; month < p.month; ++month)
    days += DaysInMonth(p.year, month);
  return days;
}

// The conversions left (%j, %U, %V...) take nothing from the settings; the C library writes them
// in the C locale, so that the process's locale, which Qt sets from the environment, does not
// decide any text of ours. It is given every field those conversions are computed from.
void AppendFromCLibrary(std::string& out, char conversion, const DateTimeParts& p) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (cLocale == static_cast<locale_t>(0))
    return;
  std::tm tm{};
  tm.tm_year = p.year - 1900;
  tm.tm_mon = p.month - 1;
  tm.tm_mday = p.day;
  tm.tm_hour = p.hour;
  tm.tm_min = p.minute;
  tm.tm_sec = p.second;
  tm.tm_wday = p.dayOfWeek;
  tm.tm_yday = DayOfYear(p);
  const char format[3] = {'%', conversion, '\0'};
  char buffer[128];
  const size_t n = strftime_l(buffer, sizeof buffer, format, &tm, cLocale);
  out.append(buffer, n);
}

void AppendPattern(std::string& out, const std::string& pattern, const DateTimeParts& p,
                   const FormatSettings& settings, int depth) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 >= pattern.size()) {
      out += pattern[i];
      continue;
    }
    const size_t start = i;
    char c = pattern[++i];
    char pad = '0';
    while ((c == 'E' || c == 'O' || c == '-' || c == '_' || c == '0' || c == '^' || c == '#')
           && i + 1 < pattern.size()) {
      if (c == '-')
        pad = '\0';
      else if (c == '_')
        pad = ' ';
      c = pattern[++i];
    }
    const int width2 = pad == '\0' ? 0 : 2;
    const char padChar = pad == '\0' ? '0' : pad;
    switch (c) {
    case 'd':
      AppendNumber(out, p.day, width2, padChar);
      break;
    case 'e':
      AppendNumber(out, p.day, pad == '\0' ? 0 : 2, pad == '0' ? ' ' : padChar);
      break;
    case 'm':
      AppendNumber(out, p.month, width2, padChar);
      break;
    case 'y':
      AppendNumber(out, p.year % 100, width2, padChar);
      break;
    case 'Y':
      AppendNumber(out, p.year, 0, '0');
      break;
    case 'C':
      AppendNumber(out, p.year / 100, width2, padChar);
      break;
    case 'H':
      AppendNumber(out, p.hour, width2, padChar);
      break;
    case 'k':
      AppendNumber(out, p.hour, 2, ' ');
      break;
    case 'I':
      AppendNumber(out, Hour12(p.hour), width2, padChar);
      break;
    case 'l':
      AppendNumber(out, Hour12(p.hour), 2, ' ');
      break;
    case 'M':
      AppendNumber(out, p.minute, width2, padChar);
      break;
    case 'S':
      AppendNumber(out, p.second, width2, padChar);
      break;
    case 'a':
      out += settings.shortDayNames[static_cast<size_t>(p.dayOfWeek)];
      break;
    case 'A':
      out += settings.longDayNames[static_cast<size_t>(p.dayOfWeek)];
      break;
    case 'b':
    case 'h':
      out += settings.shortMonthNames[static_cast<size_t>(p.month - 1)];
      break;
    case 'B':
      out += settings.longMonthNames[static_cast<size_t>(p.month - 1)];
      break;
    case 'p':
    case 'P':
      out += HalfOfDayText(p.hour, settings);
      break;
    case 'n':
      out += '\n';
      break;
    case 't':
      out += '\t';
      break;
    case '%':
      out += '%';
      break;
    case 'D':
    case 'F':
    case 'T':
    case 'R':
    case 'r':
      if (depth == 0) {
        const char* composite = c == 'D'   ? "%m/%d/%y"
                                : c == 'F' ? "%Y-%m-%d"
                                : c == 'T' ? "%H:%M:%S"
                                : c == 'R' ? "%H:%M"
                                           : "%I:%M:%S %p";
        AppendPattern(out, composite, p, settings, depth + 1);
      }
      break;
    case 'Z':
    case 'z':
    case 's':
      // Our date-times carry no zone (the local clock, universal time, or whatever a loaded file
      // held), so the zone's name and offset, and the seconds since 1970 that need them, would
      // be the C library's guess, a wrong one in summer. They are left out, with the blank that
      // separates them from the rest: the one before them, else the one after.
      if (start > 0 && pattern[start - 1] == ' ' && !out.empty() && out.back() == ' ')
        out.pop_back();
      else if (i + 1 < pattern.size() && pattern[i + 1] == ' ')
        ++i;
      break;
    default:
      AppendFromCLibrary(out, c, p);
    }
  }
}

} // namespace

void AppendDataDateTime(std::string& out, double dateTime, const FormatSettings& settings) {
  const DateTimeParts p = DecodeOrThrow(dateTime);
  AppendTwoDigits(out, p.month);
  out += settings.dateSeparator;
  AppendTwoDigits(out, p.day);
  out += settings.dateSeparator;
  AppendTwoDigits(out, p.year % 100);
  out += ' ';
  AppendTwoDigits(out, Hour12(p.hour));
  out += settings.timeSeparator;
  AppendTwoDigits(out, p.minute);
  out += settings.timeSeparator;
  AppendTwoDigits(out, p.second);
  out += HalfOfDayText(p.hour, settings);
}

std::string FormatDataDateTime(double dateTime, const FormatSettings& settings) {
  std::string out;
  AppendDataDateTime(out, dateTime, settings);
  return out;
}

std::string FormatFileNameDateTime(double dateTime, const FormatSettings& settings) {
  const DateTimeParts p = DecodeOrThrow(dateTime);
  std::string out;
  AppendTwoDigits(out, p.month);
  AppendTwoDigits(out, p.day);
  AppendTwoDigits(out, p.year % 100);
  out += '-';
  AppendTwoDigits(out, Hour12(p.hour));
  AppendTwoDigits(out, p.minute);
  AppendTwoDigits(out, p.second);
  out += HalfOfDayText(p.hour, settings);
  return out;
}

std::string FormatAxisLabel(double dateTime, const FormatSettings& settings) {
  DateTimeParts p;
  if (!TryDecodeDateTime(dateTime, p))
    return {};
  std::string out;
  AppendPattern(out, settings.shortDateFormat, p, settings, 0);
  if (p.hour != 0 || p.minute != 0 || p.second != 0 || p.millisecond != 0) {
    out += ' ';
    AppendPattern(out, settings.longTimeFormat, p, settings, 0);
  }
  return out;
}

} // namespace platform
