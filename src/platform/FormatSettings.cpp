#include "platform/FormatSettings.h"

#include <clocale>
#include <langinfo.h>
#include <locale.h>

namespace platform {

namespace {

// Replaces the composite conversions by the simple ones they stand for, so that the separator
// search and the formatter see plain %d, %m, %y... conversions.
std::string ExpandComposites(const std::string& pattern, const std::string& ampmTimeFormat) {
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 >= pattern.size()) {
      out += pattern[i];
      continue;
    }
    char c = pattern[++i];
    // glibc's modifiers (%Ey, %Od) and flags (%-d) change nothing that matters here.
    while ((c == 'E' || c == 'O' || c == '-' || c == '_' || c == '0' || c == '^' || c == '#')
           && i + 1 < pattern.size())
      c = pattern[++i];
    switch (c) {
    case 'D':
      out += "%m/%d/%y";
      break;
    case 'F':
      out += "%Y-%m-%d";
      break;
    case 'T':
      out += "%H:%M:%S";
      break;
    case 'R':
      out += "%H:%M";
      break;
    case 'r':
      out += ampmTimeFormat.empty() ? std::string("%I:%M:%S %p") : ampmTimeFormat;
      break;
    default:
      out += '%';
      out += c;
    }
  }
  return out;
}

std::string Utf8CharAt(const std::string& s, size_t i) {
  size_t n = 1;
  const auto lead = static_cast<unsigned char>(s[i]);
  if (lead >= 0xF0)
    n = 4;
  else if (lead >= 0xE0)
    n = 3;
  else if (lead >= 0xC0)
    n = 2;
  return s.substr(i, n);
}

} // namespace

std::string FormatSettings::SeparatorOf(const std::string& pattern, const std::string& fallback) {
  const std::string p = ExpandComposites(pattern, "%I:%M:%S %p");
  size_t i = p.find('%');
  if (i == std::string::npos)
    return fallback;
  i += 2; // past the first conversion
  for (; i < p.size(); ++i) {
    if (p[i] == '%')
      return fallback; // two conversions with nothing between them
    if (p[i] != ' ')
      return Utf8CharAt(p, i);
  }
  return fallback;
}

FormatSettings FormatSettings::EnglishUnitedStates() {
  return FormatSettings{};
}

FormatSettings FormatSettings::FromLocale() {
  FormatSettings s;
  // A locale object of our own rather than setlocale(): the global locale is the process's, and
  // nl_langinfo_l on a private object is safe from any thread.
  locale_t loc = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0))
    loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0))
    return s;
  const std::string dateFormat = nl_langinfo_l(D_FMT, loc);
  const std::string timeFormat = nl_langinfo_l(T_FMT, loc);
  const std::string ampmFormat = nl_langinfo_l(T_FMT_AMPM, loc);
  s.shortDateFormat = ExpandComposites(dateFormat, ampmFormat);
  s.longTimeFormat = ExpandComposites(timeFormat, ampmFormat);
  s.dateSeparator = SeparatorOf(s.shortDateFormat, "/");
  s.timeSeparator = SeparatorOf(s.longTimeFormat, ":");
  s.amText = nl_langinfo_l(AM_STR, loc);
  s.pmText = nl_langinfo_l(PM_STR, loc);
  const std::string radix = nl_langinfo_l(RADIXCHAR, loc);
  s.decimalSeparator = radix.empty() ? std::string(".") : radix;
  s.codeset = nl_langinfo_l(CODESET, loc);
  freelocale(loc);
  return s;
}

} // namespace platform
