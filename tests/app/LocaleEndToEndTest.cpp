#include "DriverSession.h"
#include "common/TestLocales.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <ostream>

namespace {

struct LocaleCase {
  const char* testName;
  const char* locale;
  const char* line; // what every saved line must match
};

void PrintTo(const LocaleCase& c, std::ostream* os) {
  *os << c.locale;
}

class EndToEndInLocale : public testing::TestWithParam<LocaleCase> {};

using test::ReadAll;

// Catches a file the program writes in a real locale and then cannot open: the whole program on a
// real X server, in the locale of its environment, with the process's locale set by Qt as in
// use. Ctrl+S saves the spot's column under a default name, File > Open... reads that file back
// (a refused line stops at an error box) and File > Save Data As... writes the same bytes again.
// Under weekday-first locales the separator was the comma after the weekday, and the first line
// of every file was refused.
TEST_P(EndToEndInLocale, SavesAndOpensAgain) {
  const LocaleCase& c = GetParam();
  const std::string locales = test::CompiledLocales();
  ASSERT_FALSE(locales.empty());
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  // Displays of their own, away from the other end-to-end test's.
  const test::DriverSession session =
      test::RunDriver(QStringLiteral("session"), out.path(), 700,
                      {QString::fromLatin1(c.locale), QString::fromStdString(locales)});
  ASSERT_TRUE(session.ended) << "the driver did not end";
  const QJsonObject& result = session.result;
  const QString saved = result.value(QStringLiteral("saved")).toString();
  const test::RemoveFile removeSaved{saved};
  ASSERT_FALSE(result.isEmpty()) << session.printed.toStdString();
  ASSERT_FALSE(result.contains(QStringLiteral("error")))
      << result.value(QStringLiteral("error")).toString().toStdString()
      << "\nsaved: " << ReadAll(saved).left(200).toStdString();
  EXPECT_EQ(result.value(QStringLiteral("exitCode")).toInt(-1), 0);

  const QByteArray bytes = ReadAll(saved);
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << saved.toStdString();
  QList<QByteArray> lines = bytes.mid(3).split('\n');
  lines.removeLast(); // what follows the last line end: nothing
  EXPECT_GE(lines.size(), 3);
  const QRegularExpression pattern(QString::fromLatin1(c.line));
  for (const QByteArray& line : lines)
    EXPECT_TRUE(pattern.match(QString::fromUtf8(line)).hasMatch()) << line.toStdString();
  EXPECT_EQ(ReadAll(result.value(QStringLiteral("savedAgain")).toString()), bytes)
      << "the points read back must be the points saved";
}

INSTANTIATE_TEST_SUITE_P(
    Locales, EndToEndInLocale,
    testing::Values(
        // Day first with ".", comma decimal, no AM or PM texts.
        LocaleCase{"de_DE", "de_DE.UTF-8", R"(^\d\d\.\d\d\.\d\d \d\d:\d\d:\d\d[AP]M, 109,5\r$)"},
        // Year first with "-", comma decimal.
        LocaleCase{"hu_HU", "hu_HU.UTF-8", R"(^\d\d-\d\d-\d\d \d\d:\d\d:\d\d[AP]M, 109,5\r$)"},
        // Weekday first ("%A, %d %B, %Y").
        LocaleCase{"en_PH", "en_PH.UTF-8", R"(^\d\d/\d\d/\d\d \d\d:\d\d:\d\d[AP]M, 109\.5\r$)"}),
    [](const testing::TestParamInfo<LocaleCase>& info) {
      return std::string(info.param.testName);
    });

} // namespace
