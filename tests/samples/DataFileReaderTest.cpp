/*
 * Tests the sample data file reader by giving it bytes or paths and comparing the points it hands
 * over and the error it throws. ReadBytes wraps one reader: each (x, y) it reports is stored with
 * the base date-time added back to x, and an AppError is caught and kept as text, so one case can
 * check both the points read before a failure and the message. The settings helpers each copy the
 * US settings and change only separators or the date format. The file tests use a temporary
 * folder, a FIFO and a symlink, and expect the error before any point.
 */
#include "samples/DataFileReader.h"

#include "common/SampleFiles.h"
#include "platform/AppError.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using platform::kBaseDateTime;
// A fixed year is handed to every reader, so the expected points do not depend on the day the
// tests run.
constexpr int kCurrentYear = 2025;

// One point as the callback reported it, shifted so that it compares directly with the date-times
// built by test::At.
struct Point {
  double dateTime; // X plus the base date-time
  double y;
};

// Keeps the points and the error together, so a case can check what was loaded before a bad line
// stopped the read.
struct Outcome {
  std::vector<Point> points;
  std::string error; // empty when the whole file was read
};

// Only AppError is caught; any other exception leaves this function and fails the test. The reader
// is const, so each call builds a fresh Outcome with nothing carried over.
Outcome ReadBytes(const std::string& bytes, const platform::FormatSettings& settings) {
  Outcome outcome;
  const samples::DataFileReader reader(settings, kBaseDateTime, kCurrentYear);
  try {
    reader.ReadBytes(bytes, [&](double x, double y) {
      outcome.points.push_back({x + kBaseDateTime, y});
    });
  } catch (const platform::AppError& e) {
    outcome.error = e.what();
  }
  return outcome;
}

// The baseline settings; each helper below starts from a copy and changes only the fields it
// names.
platform::FormatSettings Us() {
  return platform::FormatSettings::EnglishUnitedStates();
}

// Changes the date format and all three separators at once; under these settings the US sample
// lines fail at their first date.
platform::FormatSettings DotsAndComma() {
  auto s = Us();
  s.shortDateFormat = "%d.%m.%Y";
  s.dateSeparator = ".";
  s.timeSeparator = ".";
  s.decimalSeparator = ",";
  return s;
}

// Only the time separator changes; the case using it expects each sample line to read as its hour
// alone, 2 and 12.
platform::FormatSettings OtherTimeSeparator() {
  auto s = Us();
  s.timeSeparator = ".";
  return s;
}

// Only the decimal separator changes: "312" still reads, while "-1.5E-7" fails.
platform::FormatSettings CommaDecimal() {
  auto s = Us();
  s.decimalSeparator = ",";
  return s;
}

// The date-times that kLine1 and kLine2 stand for: 02:07:09PM is hour 14, and 12:07:05AM is hour
// 0.
const double kPm = test::At(2024, 3, 15, 14, 7, 9);
const double kAm = test::At(2024, 3, 15, 0, 7, 5);
const char kLine1[] = "03/15/24 02:07:09PM, 312";
const char kLine2[] = "03/15/24 12:07:05AM, -1.5E-7";

// Valid only for ASCII input: each byte is paired with a zero byte after the byte order mark, with
// the zero byte first for big-endian, so 'A' becomes 00 41 there and 41 00 for little-endian.
std::string Utf16(const std::string& ascii, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char c : ascii) {
    out += bigEndian ? '\0' : c;
    out += bigEndian ? c : '\0';
  }
  return out;
}

// An empty error means the whole input must load; the points listed are those handed over before
// any error.
struct ReadCase {
  const char* name;
  std::string bytes;
  platform::FormatSettings settings;
  std::vector<Point> points;
  std::string error;
};

// Catches points lost, invented or out of order, and lines that must fail but load (or the
// reverse), across line ends, marks, encodings, separators and value forms.
TEST(DataFileReader, ReadsLinesAndStopsAtTheFirstBadOne) {
  // The two sample lines, each ended by CR LF, reused by the encoding and separator cases.
  const std::string both = std::string(kLine1) + "\r\n" + kLine2 + "\r\n";
  // The value field is one blank, "7", 97 blanks and "9", 100 characters in all; the expected 7
  // with no error shows the final "9" is not read.
  const std::string longBlanks = "03/15/24 02:07:09PM, 7" + std::string(97, ' ') + "9\r\n";
  // One blank and 98 ones fill 99 characters; the expected 1.1111111111111111e97 is those ones
  // alone, so "222" is not read.
  const std::string longDigits = "03/15/24 02:07:09PM, " + std::string(98, '1') + "222\r\n";
  const ReadCase cases[] = {
      {"CR LF", both, Us(), {{kPm, 312}, {kAm, -1.5e-7}}, ""},
      {"CR", std::string(kLine1) + "\r" + kLine2 + "\r", Us(), {{kPm, 312}, {kAm, -1.5e-7}}, ""},
      {"LF", std::string(kLine1) + "\n" + kLine2 + "\n", Us(), {{kPm, 312}, {kAm, -1.5e-7}}, ""},
      {"UTF-8 mark", "\xEF\xBB\xBF" + both, Us(), {{kPm, 312}, {kAm, -1.5e-7}}, ""},
      {"UTF-16 LE", Utf16(both, false), Us(), {{kPm, 312}, {kAm, -1.5e-7}}, ""},
      {"UTF-16 BE", Utf16(both, true), Us(), {{kPm, 312}, {kAm, -1.5e-7}}, ""},
      {"invalid UTF-8",
       "\xEF\xBB\xBF" + both + "\xC3(",
       Us(),
       {},
       "No mapping for the Unicode character exists in the target multi-byte code page"},
      {"NUL in the middle",
       std::string(kLine1) + "\r\n" + std::string(1, '\0') + "garbage\r\n",
       Us(),
       {{kPm, 312}},
       ""},
      {"no final line end",
       std::string(kLine1) + "\r\n" + kLine2,
       Us(),
       {{kPm, 312}, {kAm, -1.5e-7}},
       ""},
      {"empty file", "", Us(), {}, ""},
      {"mark alone", "\xEF\xBB\xBF", Us(), {}, ""},
      {"empty line inside",
       std::string(kLine1) + "\r\n\r\n" + kLine2 + "\r\n",
       Us(),
       {{kPm, 312}},
       "'' is not a valid date and time"},
      {"empty line at the end",
       both + "\r\n",
       Us(),
       {{kPm, 312}, {kAm, -1.5e-7}},
       "'' is not a valid date and time"},
      {"no comma",
       std::string(kLine1) + "\r\n03/15/24 02:07:09PM 5\r\n",
       Us(),
       {{kPm, 312}},
       "'' is not a valid date and time"},
      {"no date-time", "hello, 5\r\n", Us(), {}, "'hello' is not a valid date and time"},
      {"second comma",
       "03/15/24 02:07:09PM, 312, 5\r\n",
       Us(),
       {},
       "' 312, 5' is not a valid floating point value"},
      {"blanks beyond 99 characters", longBlanks, Us(), {{kPm, 7}}, ""},
      {"digits beyond 99 characters", longDigits, Us(), {{kPm, 1.1111111111111111e97}}, ""},
      {"exponents and negatives",
       "03/15/24 02:07:09PM, 1E20\r\n03/15/24 02:07:09PM, -0.5\r\n03/15/24 02:07:09PM, 2e-3\r\n",
       Us(),
       {{kPm, 1e20}, {kPm, -0.5}, {kPm, 0.002}},
       ""},
      {"letters",
       "03/15/24 02:07:09PM, abc\r\n",
       Us(),
       {},
       "' abc' is not a valid floating point value"},
      {"tab", "03/15/24 02:07:09PM,\t5\r\n", Us(), {}, "'\t5' is not a valid floating point value"},
      {"thousands separator",
       "03/15/24 02:07:09PM, 1,000\r\n",
       Us(),
       {},
       "' 1,000' is not a valid floating point value"},
      {"overflow",
       std::string(kLine1) + "\r\n03/15/24 02:07:09PM, 1E400\r\n",
       Us(),
       {{kPm, 312}},
       "Floating point overflow"},
      {"underflow", "03/15/24 02:07:09PM, 1E-400\r\n", Us(), {{kPm, 0}}, ""},
      {"other date separator",
       both,
       DotsAndComma(),
       {},
       "'03/15/24 02:07:09PM' is not a valid date and time"},
      {"other time separator",
       both,
       OtherTimeSeparator(),
       {{test::At(2024, 3, 15, 2), 312}, {test::At(2024, 3, 15, 12), -1.5e-7}},
       ""},
      {"other decimal separator",
       both,
       CommaDecimal(),
       {{kPm, 312}},
       "' -1.5E-7' is not a valid floating point value"},
      {"comma decimal", "03/15/24 02:07:09PM, 312,5\r\n", CommaDecimal(), {{kPm, 312.5}}, ""},
      {"dots locale", "03.15.24 02.07.09PM, 312,5\r\n", DotsAndComma(), {{kPm, 312.5}}, ""},
      {"X in any order",
       std::string(kLine1) + "\r\n" + kLine2 + "\r\n" + kLine1 + "\r\n",
       Us(),
       {{kPm, 312}, {kAm, -1.5e-7}, {kPm, 312}},
       ""},
      {"time alone", "14:30, 1\r\n", Us(), {{platform::EncodeTime(14, 30, 0, 0), 1}}, ""},
  };
  // The error is checked with EXPECT so the points are still compared, and the count with ASSERT
  // so a short result stops before indexing past its end.
  for (const auto& c : cases) {
    const Outcome outcome = ReadBytes(c.bytes, c.settings);
    EXPECT_EQ(outcome.error, c.error) << c.name;
    ASSERT_EQ(outcome.points.size(), c.points.size()) << c.name;
    for (size_t i = 0; i < c.points.size(); ++i) {
      // Date-times are compared within 1e-9 because adding the base back can change the last bits;
      // Y is compared with EXPECT_DOUBLE_EQ.
      EXPECT_NEAR(outcome.points[i].dateTime, c.points[i].dateTime, 1e-9) << c.name << " " << i;
      EXPECT_DOUBLE_EQ(outcome.points[i].y, c.points[i].y) << c.name << " " << i;
    }
  }
}

// Catches a missing file not reported with its full path and the system's reason, or any point
// handed over before the failure.
TEST(DataFileReader, MissingFileNamesTheFullPath) {
  QTemporaryDir dir;
  // The file is never created, so the path names a missing file inside an existing folder.
  const std::string path = dir.filePath("none.txt").toStdString();
  const samples::DataFileReader reader(Us(), kBaseDateTime, kCurrentYear);
  int points = 0;
  try {
    reader.Read(path, [&](double, double) { ++points; });
    // Reached only when Read returns without throwing.
    FAIL();
  } catch (const platform::AppError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot open file \"" + path + "\". No such file or directory");
  }
  EXPECT_EQ(points, 0);
}

// Catches "All files" letting through what is not a file: a pipe must not block the window
// waiting for a writer, a device (or a link to one) must not be read until memory runs out, a
// folder must not read as an empty file. Each is refused with the reason, before any point.
TEST(DataFileReader, RefusesWhatIsNotARegularFile) {
  QTemporaryDir dir;
  const std::string pipe = dir.filePath("pipe.txt").toStdString();
  // ASSERT stops the test if the FIFO cannot be made, rather than running the cases against a
  // missing path.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string link = dir.filePath("zero.txt").toStdString();
  ASSERT_EQ(symlink("/dev/zero", link.c_str()), 0);
  const struct {
    const char* what;
    std::string path;
    const char* reason;
  } cases[] = {
      {"a pipe", pipe, "Not a regular file"},
      {"a device", "/dev/zero", "Not a regular file"},
      {"a link to a device", link, "Not a regular file"},
      {"a folder", dir.path().toStdString(), "Is a directory"},
  };
  const samples::DataFileReader reader(Us(), kBaseDateTime, kCurrentYear);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int points = 0;
    // Preset so that a Read that returns normally fails the comparison below with a readable text.
    std::string message = "(no error)";
    try {
      reader.Read(c.path, [&](double, double) { ++points; });
    } catch (const platform::AppError& e) {
      message = e.what();
    }
    // The message is the full path in quotes followed by the system's reason, for example "Is a
    // directory" for the folder.
    EXPECT_EQ(message, "Cannot open file \"" + c.path + "\". " + c.reason);
    EXPECT_EQ(points, 0);
  }
}

} // namespace
