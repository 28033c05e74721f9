#include "samples/DataFileReader.h"
#include "samples/DataFileWriter.h"

#include "common/SampleFiles.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

using platform::kBaseDateTime;

// A locale's date and time patterns, AM and PM texts and decimal separator, as the C library's
// locale sources give them.
struct LocaleCase {
  const char* name;
  platform::FormatSettings::LocaleTexts texts;
};

void PrintTo(const LocaleCase& c, std::ostream* os) {
  *os << c.name;
}

platform::FormatSettings::LocaleTexts Texts(const char* dateFormat, const char* timeFormat,
                                            const char* ampmTimeFormat, const char* am,
                                            const char* pm, const char* radix,
                                            const char* codeset = "UTF-8") {
  platform::FormatSettings::LocaleTexts t;
  t.dateFormat = dateFormat;
  t.timeFormat = timeFormat;
  t.ampmTimeFormat = ampmTimeFormat;
  t.amText = am;
  t.pmText = pm;
  t.radix = radix;
  t.codeset = codeset;
  return t;
}

class LocaleRoundTrip : public testing::TestWithParam<LocaleCase> {};

// Catches a data file that "&Open..." cannot read back under the settings it was written with.
// The separators came from the first text after any conversion of the locale's patterns, so
// every weekday-first locale wrote "12,14,26 11:32:36AM, 0" and refused the file at its first
// line; letters between the numbers (year, month and day signs) are no separators either. Each
// X must come back as its date-time cut to the second, each Y as its 15-digit text.
TEST_P(LocaleRoundTrip, SaveThenLoadGivesThePointsBack) {
  const platform::FormatSettings settings =
      platform::FormatSettings::FromLocaleTexts(GetParam().texts);
  const test::Points written = test::VariedPoints(200);
  const std::string bytes = samples::DataFileWriter(settings).BuildBytes(written.x, written.y);
  test::Points read;
  try {
    samples::DataFileReader(settings, kBaseDateTime, 2025)
        .ReadBytes(bytes, [&](double px, double py) {
          read.x.push_back(px);
          read.y.push_back(py);
        });
  } catch (const std::exception& error) {
    FAIL() << error.what() << "\nfile begins: " << bytes.substr(0, 80);
  }
  test::ExpectReadBack(written, read, settings.decimalSeparator);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleRoundTrip,
    testing::Values(
        LocaleCase{"en_US", Texts("%m/%d/%Y", "%r", "%I:%M:%S %p", "AM", "PM", ".")},
        LocaleCase{"de_DE", Texts("%d.%m.%Y", "%T", "", "", "", ",")},
        LocaleCase{"fi_FI", Texts("%d.%m.%Y", "%H.%M.%S", "", "", "", ",")},
        LocaleCase{"hu_HU", Texts("%Y-%m-%d", "%H:%M:%S", "%H:%M:%S", "", "", ",")},
        LocaleCase{"lv_LV", Texts("%Y.%m.%d.", "%T", "", "", "", ",")},
        LocaleCase{"fr_CH", Texts("%d. %m. %y", "%T", "", "", "", ".")},
        LocaleCase{"cs_CZ", Texts("%-d.%-m.%Y", "%H:%M:%S", "", "", "", ",")},
        LocaleCase{"fa_IR", Texts("%Oy/%Om/%Od", "%OH:%OM:%OS", "", "", "", "\xD9\xAB")},
        // Weekday first: a comma after the weekday, names between the numbers.
        LocaleCase{"en_PH",
                   Texts("%A, %d %B, %Y", "%I:%M:%S %p %Z", "%I:%M:%S %p %Z", "AM", "PM", ".")},
        LocaleCase{"en_HK",
                   Texts("%A, %B %d, %Y", "%I:%M:%S %p %Z", "%I:%M:%S %p %Z", "AM", "PM", ".")},
        LocaleCase{"eu_ES", Texts("%a, %Y.eko %bren %da", "%T", "", "", "", ",")},
        LocaleCase{"mt_MT", Texts("%A, %d ta %b, %Y", "%H:%M:%S %Z", "", "", "", ".")},
        LocaleCase{"ar_SA", Texts("%A %e %B %Y", "%k:%M:%S", "%k:%M:%S", "", "", ".")},
        LocaleCase{"my_MM", Texts("%OC%Oy %b %Od %A", "%OI:%OM:%OS %p", "%OI:%OM:%OS %p",
                                  "\xE1\x80\x94\xE1\x80\xB6\xE1\x80\x94\xE1\x80\x80\xE1\x80\xBA",
                                  "\xE1\x80\x8A\xE1\x80\x94\xE1\x80\xB1", ".")},
        // Year, month and day signs; hour, minute and second signs.
        LocaleCase{"ja_JP", Texts("%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5",
                                  "%H\xE6\x99\x82%M\xE5\x88\x86%S\xE7\xA7\x92",
                                  "%p%I\xE6\x99\x82%M\xE5\x88\x86%S\xE7\xA7\x92",
                                  "\xE5\x8D\x88\xE5\x89\x8D", "\xE5\x8D\x88\xE5\xBE\x8C", ".")},
        LocaleCase{"ko_KR", Texts("%Y\xEB\x85\x84 %m\xEC\x9B\x94 %d\xEC\x9D\xBC",
                                  "%H\xEC\x8B\x9C %M\xEB\xB6\x84 %S\xEC\xB4\x88",
                                  "%p %I\xEC\x8B\x9C %M\xEB\xB6\x84 %S\xEC\xB4\x88",
                                  "\xEC\x98\xA4\xEC\xA0\x84", "\xEC\x98\xA4\xED\x9B\x84", ".")},
        // The time after the AM or PM text, which ends in a full stop.
        LocaleCase{"te_IN", Texts("%d-%m-%y", "%p%I.%M.%S %Z", "%p%I.%M.%S %Z", "\xE0\xB0\x89.",
                                  "\xE0\xB0\xB8\xE0\xB0\xBE.", ".")},
        // AM and PM texts of a single blank: a file written with them loses the half of the day.
        LocaleCase{"br_FR", Texts("%d.%m.%Y", "%T", "%Ie%M:%S %p", " ", " ", ",")},
        // Texts in a codeset other than UTF-8 ("πμ", "μμ" in ISO-8859-7).
        LocaleCase{"el_GR_ISO_8859_7", Texts("%d/%m/%Y", "%r", "%I:%M:%S %p", "\xF0\xEC",
                                             "\xEC\xEC", ",", "ISO-8859-7")}),
    [](const testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.name); });

} // namespace
