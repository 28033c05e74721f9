#pragma once
// Date-time numbers: a date-time is a double counting days since 30 December 1899 00:00 local
// time; the integer part is the date, the fraction the time of day. Before that day the integer
// part counts backwards and the fraction still counts forwards (-1.25 is 29 December 1899 06:00).
// Safe on any thread. The clock readings (ReadLocalClock, NowLocal, CurrentYear) read the zone
// rules afresh each time; everything else is a pure function.
#include <cstdint>
#include <ctime>
#include <optional>

namespace platform {

// The base from which the chart's X values count: 10 August 2014 00:00. A constant rather than a
// text parsed with the user's settings, so it is the same in every locale and cannot fail.
inline constexpr double kBaseDateTime = 41861.0;

struct DateTimeParts {
  int year = 1899; // 1 to 9999
  int month = 12;  // 1 to 12
  int day = 30;    // 1 to 31
  int hour = 0;    // 0 to 23
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int dayOfWeek = 6; // 0 Sunday to 6 Saturday (30 December 1899 was a Saturday)
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// The date-time number of a calendar date at midnight; false when the date is not valid in
// years 1 to 9999.
bool TryEncodeDate(int year, int month, int day, double& result);

// The fraction of a day; the parts must be in range (hour < 24, minute and second < 60,
// millisecond < 1000).
double EncodeTime(int hour, int minute, int second, int millisecond);

// A date plus a time of day, following the counting-backwards rule for dates before 1899.
double ComposeDateTime(double date, double time);

// Splits a date-time into its calendar parts after rounding it to the nearest millisecond, so
// 23:59:59.9996 gives the next day at 00:00:00.000. False when the value is not finite or falls
// outside years 1 to 9999.
bool TryDecodeDateTime(double dateTime, DateTimeParts& parts);

// The local clock at one moment, and the zone's offset from universal time in force then, daylight
// saving included (local time = universal time + utcOffsetSeconds), both from one reading of the
// zone rules, so that they always agree on the zone.
struct LocalClock {
  double dateTime = 0; // the local date-time, to the millisecond
  long utcOffsetSeconds = 0;
};

// Reads the local clock at a moment given as seconds since 1970 (universal time) and milliseconds
// (0 to 999). The zone rules (TZ, /etc/localtime) are read afresh at every call, so a change of
// the system's zone shows at the next reading. Empty when the zone cannot tell the local time of
// that moment, or its date falls outside years 1 to 9999.
std::optional<LocalClock> ReadLocalClock(std::time_t seconds, int milliseconds);

// ReadLocalClock for the moment now.
std::optional<LocalClock> ReadLocalClockNow();

// The local clock now, to the millisecond, in the zone in force now (0 should the zone rules
// ever fail to tell the local time now).
double NowLocal();

// The year of the local clock now.
int CurrentYear();

} // namespace platform
