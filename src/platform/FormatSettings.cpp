#include "platform/FormatSettings.h"

#include "platform/AppError.h"
#include "platform/TextCodec.h"

#include <QChar>
#include <QList>
#include <QString>

#include <algorithm>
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

// The conversions that put a number into the text: day, month, year, century, hours, minutes,
// seconds (after modifiers such as %Oy or %-d).
bool IsNumericConversion(char c) {
  switch (c) {
  case 'd':
  case 'e':
  case 'm':
  case 'y':
  case 'Y':
  case 'C':
  case 'H':
  case 'I':
  case 'k':
  case 'l':
  case 'M':
  case 'S':
    return true;
  default:
    return false;
  }
}

// The conversion character of the conversion that starts at p[i] ('%'), past its modifiers;
// `next` is set to the index after it.
char ConversionAt(const std::string& p, size_t i, size_t& next) {
  ++i;
  while (i + 1 < p.size()
         && (p[i] == 'E' || p[i] == 'O' || p[i] == '-' || p[i] == '_' || p[i] == '0' || p[i] == '^'
             || p[i] == '#'))
    ++i;
  next = i + 1;
  return i < p.size() ? p[i] : '\0';
}

// The length in bytes of the UTF-8 character that starts with `lead`.
size_t Utf8Length(char lead) {
  const auto c = static_cast<unsigned char>(lead);
  return c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
}

} // namespace

std::string FormatSettings::SeparatorOf(const std::string& pattern, const std::string& fallback) {
  const std::string p = ExpandComposites(pattern, "%I:%M:%S %p");
  // The literal text between the first two numbers that follow each other with no other
  // conversion between them ("%d.%m.%Y" -> "."). A weekday or month name between two numbers
  // ("%A, %d %B, %Y") leaves no such text.
  bool afterNumber = false;
  bool found = false;
  std::string between;
  for (size_t i = 0; i < p.size() && !found;) {
    if (p[i] != '%' || i + 1 >= p.size()) {
      between += p[i++];
      continue;
    }
    size_t next = i;
    const char c = ConversionAt(p, i, next);
    i = next;
    if (c == '%') {
      between += '%';
      continue;
    }
    found = afterNumber && IsNumericConversion(c);
    afterNumber = IsNumericConversion(c);
    if (!found)
      between.clear();
  }
  if (!found)
    return fallback;

  // What a data line could not be read back with falls back: nothing, blanks only (the reader
  // passes over blanks), a comma (a data line is cut at its first comma), a letter or a digit
  // (the year, month and day signs of East Asian patterns, the reader's own digits).
  const size_t start = between.find_first_not_of(' ');
  if (start == std::string::npos)
    return fallback;
  const std::string separator = between.substr(start, Utf8Length(between[start]));
  const QList<uint> codePoints =
      QString::fromUtf8(separator.data(), static_cast<qsizetype>(separator.size())).toUcs4();
  if (codePoints.size() != 1)
    return fallback; // not a whole UTF-8 character
  const char32_t c = codePoints.front();
  if (c == U',' || c == QChar::ReplacementCharacter || QChar::isSpace(c)
      || QChar::isLetterOrNumber(c) || QChar::isMark(c))
    return fallback;
  return separator;
}

FormatSettings FormatSettings::EnglishUnitedStates() {
  return FormatSettings{};
}

FormatSettings FormatSettings::FromLocaleTexts(const LocaleTexts& texts) {
  // nl_langinfo answers in the locale's codeset; the settings hold UTF-8. Under a codeset that
  // iconv does not know the bytes stay as they are.
  const bool utf8 = IsUtf8Codeset(texts.codeset);
  auto text = [&](const std::string& bytes) -> std::string {
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (utf8 || ascii)
      return bytes;
    try {
      return DecodeFileText(bytes, texts.codeset);
    } catch (const AppError&) {
      return bytes;
    }
  };
  FormatSettings s;
  s.shortDateFormat = ExpandComposites(text(texts.dateFormat), text(texts.ampmTimeFormat));
  s.longTimeFormat = ExpandComposites(text(texts.timeFormat), text(texts.ampmTimeFormat));
  s.dateSeparator = SeparatorOf(s.shortDateFormat, "/");
  s.timeSeparator = SeparatorOf(s.longTimeFormat, ":");
  // A text of blanks only (br_FR has " ") names no half of the day: written after the time and
  // then skipped as blank when read, every afternoon time would come back 12 hours early. It
  // counts as empty, so "AM" and "PM" are written in its place.
  auto halfOfDay = [&](const std::string& bytes) {
    const bool blank = std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == ' '; });
    return blank ? std::string() : text(bytes);
  };
  s.amText = halfOfDay(texts.amText);
  s.pmText = halfOfDay(texts.pmText);
  s.decimalSeparator = texts.radix.empty() ? std::string(".") : text(texts.radix);
  s.codeset = texts.codeset;
  auto names = [&](auto& to, const auto& from) {
    for (size_t i = 0; i < to.size(); ++i) {
      if (!from[i].empty())
        to[i] = text(from[i]);
    }
  };
  names(s.shortMonthNames, texts.shortMonthNames);
  names(s.longMonthNames, texts.longMonthNames);
  names(s.shortDayNames, texts.shortDayNames);
  names(s.longDayNames, texts.longDayNames);
  return s;
}

FormatSettings FormatSettings::FromLocale() {
  // A locale object of our own rather than setlocale(): the global locale is the process's, and
  // nl_langinfo_l on a private object is safe from any thread.
  locale_t loc = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0))
    loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0))
    return FormatSettings{};
  LocaleTexts t;
  t.dateFormat = nl_langinfo_l(D_FMT, loc);
  t.timeFormat = nl_langinfo_l(T_FMT, loc);
  t.ampmTimeFormat = nl_langinfo_l(T_FMT_AMPM, loc);
  t.amText = nl_langinfo_l(AM_STR, loc);
  t.pmText = nl_langinfo_l(PM_STR, loc);
  t.radix = nl_langinfo_l(RADIXCHAR, loc);
  t.codeset = nl_langinfo_l(CODESET, loc);
  for (int i = 0; i < 12; ++i) {
    t.shortMonthNames[i] = nl_langinfo_l(static_cast<nl_item>(ABMON_1 + i), loc);
    t.longMonthNames[i] = nl_langinfo_l(static_cast<nl_item>(MON_1 + i), loc);
  }
  for (int i = 0; i < 7; ++i) {
    t.shortDayNames[i] = nl_langinfo_l(static_cast<nl_item>(ABDAY_1 + i), loc);
    t.longDayNames[i] = nl_langinfo_l(static_cast<nl_item>(DAY_1 + i), loc);
  }
  freelocale(loc);
  return FromLocaleTexts(t);
}

} // namespace platform
