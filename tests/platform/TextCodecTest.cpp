#include "platform/TextCodec.h"

#include "platform/AppError.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

struct SplitCase {
  std::string text;
  Lines lines;
};

// Catches lines lost, doubled or joined at CR, LF, CR LF, NUL and the end of the text.
TEST(TextCodec, SplitsLines) {
  const SplitCase cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\r", {"a", ""}},
      {"a\r\n\n", {"a", ""}},
      {"last", {"last"}},
      {"\r\n", {""}},
      {std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}},
      {std::string("\0abc", 4), {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::SplitLines(c.text), c.lines) << c.text;
}

struct DecodeCase {
  std::string bytes;
  std::string codeset;
  std::string text;
};

// Catches marks not honoured or not dropped, UTF-16 decoded wrongly, and bytes without a mark
// failing where every byte must decode.
TEST(TextCodec, DecodesByMarkOrCodeset) {
  const DecodeCase cases[] = {
      {"\xEF\xBB\xBF"
       "a\xC3\xA9",
       "ANSI_X3.4-1968", "a\xC3\xA9"},
      {std::string("\xFF\xFE"
                   "a\0\xE9\0\x3D\xD8\x00\xDE",
                   10),
       "UTF-8", "a\xC3\xA9\xF0\x9F\x98\x80"},
      {std::string("\xFE\xFF\0a\0\xE9", 6), "UTF-8", "a\xC3\xA9"},
      {std::string("\xFF\xFE\x00\xD8"
                   "a\0",
                   6),
       "UTF-8",
       "\xEF\xBF\xBD"
       "a"},
      {"\xEF\xBB\xBF", "UTF-8", ""},
      {"plain", "UTF-8", "plain"},
      {"a\xE9", "UTF-8", "a\xEF\xBF\xBD"},
      {"a\xE9", "ISO-8859-1", "a\xC3\xA9"},
      {"a\xE9", "ANSI_X3.4-1968", "a\xEF\xBF\xBD"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::DecodeFileText(c.bytes, c.codeset), c.text) << c.codeset;
}

// Catches invalid UTF-8 after the UTF-8 mark being let through: the whole text must fail.
TEST(TextCodec, InvalidUtf8AfterTheMarkFails) {
  const std::string invalid[] = {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                 "\xFF", "abc\x80"};
  for (const auto& bytes : invalid) {
    try {
      platform::DecodeFileText("\xEF\xBB\xBF"
                               "line, 1\r\n"
                                   + bytes,
                               "UTF-8");
      FAIL() << bytes;
    } catch (const platform::AppError& e) {
      EXPECT_STREQ(e.what(), "No mapping for the Unicode character exists in the target "
                             "multi-byte code page");
    }
  }
}

// Catches a missing UTF-8 mark, a mark where the codeset is not UTF-8, and characters the codeset
// cannot hold not becoming "?".
TEST(TextCodec, EncodesForTheCodeset) {
  EXPECT_EQ(platform::EncodeFileText("ab", "UTF-8"), "\xEF\xBB\xBF"
                                                     "ab");
  EXPECT_EQ(platform::EncodeFileText("ab", "utf8"), "\xEF\xBB\xBF"
                                                    "ab");
  EXPECT_EQ(platform::EncodeFileText("ab", "ANSI_X3.4-1968"), "ab");
  EXPECT_EQ(platform::EncodeFileText("a\xC3\xA9", "ISO-8859-1"), "a\xE9");
  EXPECT_EQ(platform::EncodeFileText("a\xE2\x82\xAC"
                                     "b",
                                     "ISO-8859-1"),
            "a?b");
  EXPECT_EQ(platform::EncodeFileText("\xC3\xA9", "ANSI_X3.4-1968"), "?");
}

} // namespace
