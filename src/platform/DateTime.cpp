#include "platform/DateTime.h"

#include <chrono>
#include <cmath>

namespace platform {

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
// Days from 1 January 0001 (proleptic Gregorian, day 0) to 30 December 1899.
constexpr std::int64_t kDaysTo1899 = 693'593;
// 1 January 0001 and 31 December 9999 as date-time numbers.
constexpr double kMinDateTime = -693'593.0;
constexpr double kMaxDateTime = 2'958'466.0;

constexpr int kDaysBeforeMonth[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};

} // namespace

bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
  const int leap = IsLeapYear(year) ? 1 : 0;
  return kDaysBeforeMonth[leap][month] - kDaysBeforeMonth[leap][month - 1];
}

bool TryEncodeDate(int year, int month, int day, double& result) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1
      || day > DaysInMonth(year, month))
    return false;
  const std::int64_t y = year - 1;
  const std::int64_t days = y * 365 + y / 4 - y / 100 + y / 400
                            + kDaysBeforeMonth[IsLeapYear(year) ? 1 : 0][month - 1] + day - 1;
  result = static_cast<double>(days - kDaysTo1899);
  return true;
}

double EncodeTime(int hour, int minute, int second, int millisecond) {
  const std::int64_t ms = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
  return static_cast<double>(ms) / kMsPerDay;
}

double ComposeDateTime(double date, double time) {
  return date < 0 ? date - time : date + time;
}

bool TryDecodeDateTime(double dateTime, DateTimeParts& parts) {
  if (!std::isfinite(dateTime) || dateTime < kMinDateTime - 1 || dateTime > kMaxDateTime + 1)
    return false;
  const auto totalMs = static_cast<std::int64_t>(std::llround(dateTime * kMsPerDay));
  // The integer part (towards zero) is the date; the time of day counts forwards from it.
  const std::int64_t dayNumber = totalMs / kMsPerDay;
  std::int64_t msOfDay = totalMs % kMsPerDay;
  if (msOfDay < 0)
    msOfDay = -msOfDay;
  std::int64_t days = dayNumber + kDaysTo1899; // days since 1 January 0001
  if (days < 0 || days > 3'652'058)
    return false;
  parts.dayOfWeek = static_cast<int>((days + 1) % 7); // 1 January 0001 was a Monday

  // 400-, 100-, 4- and 1-year cycles of the Gregorian calendar.
  std::int64_t year = 1;
  year += (days / 146'097) * 400;
  days %= 146'097;
  std::int64_t c = days / 36'524;
  if (c == 4)
    c = 3;
  year += c * 100;
  days -= c * 36'524;
  year += (days / 1461) * 4;
  days %= 1461;
  std::int64_t y = days / 365;
  if (y == 4)
    y = 3;
  year += y;
  days -= y * 365;
  const int leap = IsLeapYear(static_cast<int>(year)) ? 1 : 0;
  int month = 1;
  while (month < 12 && days >= kDaysBeforeMonth[leap][month])
    ++month;
  parts.year = static_cast<int>(year);
  parts.month = month;
  parts.day = static_cast<int>(days - kDaysBeforeMonth[leap][month - 1] + 1);
  parts.hour = static_cast<int>(msOfDay / 3'600'000);
  parts.minute = static_cast<int>(msOfDay / 60'000 % 60);
  parts.second = static_cast<int>(msOfDay / 1000 % 60);
  parts.millisecond = static_cast<int>(msOfDay % 1000);
  return parts.year <= 9999;
}

std::optional<LocalClock> ReadLocalClock(std::time_t seconds, int milliseconds) {
  // localtime_r keeps the zone that the C library read first: only tzset (and localtime) read TZ
  // and /etc/localtime again. The program runs for days, so the zone is read afresh each time.
  tzset();
  std::tm local{};
  if (!localtime_r(&seconds, &local) || local.tm_year < 1 - 1900 || local.tm_year > 9999 - 1900)
    return std::nullopt;
  double date = 0;
  TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date);
  // A leap second (tm_sec 60) is folded into the last ordinary second.
  const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
  return LocalClock{
      ComposeDateTime(date, EncodeTime(local.tm_hour, local.tm_min, second, milliseconds)),
      local.tm_gmtoff};
}

std::optional<LocalClock> ReadLocalClockNow() {
  const auto now = std::chrono::system_clock::now();
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  std::int64_t wholeSeconds = ms / 1000;
  if (ms % 1000 < 0)
    --wholeSeconds; // before 1970 the division must round down, not towards zero
  return ReadLocalClock(static_cast<std::time_t>(wholeSeconds),
                        static_cast<int>(ms - wholeSeconds * 1000));
}

double NowLocal() {
  const std::optional<LocalClock> clock = ReadLocalClockNow();
  return clock ? clock->dateTime : 0.0;
}

int CurrentYear() {
  const std::time_t now = std::time(nullptr);
  tzset(); // the zone in force now, as for ReadLocalClock
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

} // namespace platform
