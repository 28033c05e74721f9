#include "about_box/LinkOpener.h"
#include "FakeLinkOpener.h"

#include <gtest/gtest.h>

namespace {

// Catches a line feed after the carriage return, a missing or misplaced code, a code read as
// unsigned, and the system text's closing full stop left in.
TEST(LinkFailureMessage, IsSystemTextCarriageReturnAndCodeInParentheses) {
  test::FakeLinkOpener cLocale;
  const struct {
    int code;
    const char* expected;
  } cases[] = {
      {0, "Success\r(0)"},
      {2, "No such file or directory\r(2)"},
      {22, "Invalid argument\r(22)"},
      {31, "Too many links\r(31)"},
      {32, "Broken pipe\r(32)"},
      {-1, "Unknown error -1\r(-1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(about_box::LinkFailureMessage(c.code), QString::fromLatin1(c.expected));
  }
}

// Catches trimming that stops at the first kind of character, or eats full stops inside the text.
TEST(TrimSystemText, RemovesOnlyTrailingControlsBlanksAndFullStops) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Broken pipe.\r\n", "Broken pipe"},
      {"e.g. a text. . \t.", "e.g. a text"},
      {"...", ""},
      {"", ""},
      {"a.b", "a.b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(about_box::TrimSystemText(QString::fromLatin1(c.text)),
              QString::fromLatin1(c.expected));
  }
}

// Catches a success threshold off by one: the shell convention makes 32 a failure, 33 success.
TEST(LinkOpened, OnlyResultsAbove32Succeed) {
  EXPECT_FALSE(about_box::LinkOpened(-1));
  EXPECT_FALSE(about_box::LinkOpened(0));
  EXPECT_FALSE(about_box::LinkOpened(32));
  EXPECT_TRUE(about_box::LinkOpened(33));
  EXPECT_TRUE(about_box::LinkOpened(about_box::kLinkOpened));
}

} // namespace
