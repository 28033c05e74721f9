/*
 * Checks samples::IniFile::WriteString by writing chosen starting bytes (or none) into a temporary
 * folder, setting CameraName in [Capture], and comparing the whole file with the expected bytes.
 * Each parameterised case also checks that only the settings file is left in the folder. Separate
 * tests cover repeated writes, failures that must throw AppError naming the full path, and a
 * folder name that is not valid UTF-8. The Utf16 helpers build marked UTF-16 files from text, so
 * cases in that encoding stay readable.
 */
#include "samples/IniFile.h"

#include "common/ScratchFolder.h"
#include "platform/AppError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

using namespace std::string_literals;

// Starts with the FF FE mark, then writes each code unit low byte first, so u'é' (0x00E9) becomes
// E9 00.
std::string Utf16LE(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text)
    bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  return bytes;
}

// Starts with the FE FF mark, then writes each code unit high byte first, so u'é' (0x00E9) becomes
// 00 E9.
std::string Utf16BE(std::u16string_view text) {
  std::string bytes = "\xFE\xFF";
  for (char16_t c : text)
    bytes += {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
  return bytes;
}

// Gives nullopt when the file cannot be opened, so a missing file is told apart from an empty one.
std::optional<std::string> ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return std::nullopt;
  return file.readAll().toStdString();
}

// An ASSERT failure here ends only this helper; the calling test goes on and fails at its own byte
// checks.
void WriteBytes(const QString& path, const std::string& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

struct IniCase {
  const char* name;
  std::optional<std::string> before; // nullopt: no file yet
  std::string value;
  // Passed to WriteString as the codeset; the cases expect it to shape the bytes only of a file
  // without a byte-order mark, where a character it cannot hold becomes '?'.
  std::string codeset;
  std::string after;
};

// The two CRLF-ended lines that cases expecting a new [Capture] section add after any existing
// bytes.
const std::string kNew = "[Capture]\r\nCameraName=USB Camera\r\n";

// In LineBreakInTheNameBecomesBlanks, CR, LF, tab and DEL each become one blank, so
// "USB\r\nCam\tera\x7F" is stored as "USB  Cam era ". In BlanksAroundNamesStillMatch, the
// rewritten key line loses its blanks while the section header keeps them.
const IniCase kCases[] = {
    {"NewFileHoldsExactlyTwoLines", std::nullopt, "Default", "UTF-8",
     "[Capture]\r\nCameraName=Default\r\n"},
    {"EmptyFileGetsTheTwoLines", ""s, "USB Camera", "UTF-8", kNew},
    {"OtherSectionsAroundStayByteForByte",
     "; settings\r\n[Before]\r\nx = 1 \r\n\r\n[Capture]\r\nOther=2\r\nCameraName=Old\r\nLast=3\r\n"
     "\r\n[After]\r\ny=\"4\"\r\n"s,
     "USB Camera", "UTF-8",
     "; settings\r\n[Before]\r\nx = 1 \r\n\r\n[Capture]\r\nOther=2\r\nCameraName=USB Camera\r\n"
     "Last=3\r\n\r\n[After]\r\ny=\"4\"\r\n"},
    {"NamesMatchWithoutCaseAndKeepTheirSpelling", "[capture]\r\ncameraname=Old\r\n"s, "USB Camera",
     "UTF-8", "[capture]\r\ncameraname=USB Camera\r\n"},
    {"BlanksAroundNamesStillMatch", "  [ CAPTURE ]  \r\n  CameraName = Old\r\n"s, "USB Camera",
     "UTF-8", "  [ CAPTURE ]  \r\nCameraName=USB Camera\r\n"},
    {"KeyWithTheSameNameInAnotherSectionIsLeftAlone", "[Other]\r\nCameraName=Keep\r\n"s,
     "USB Camera", "UTF-8", "[Other]\r\nCameraName=Keep\r\n" + kNew},
    {"MissingKeyGoesAtTheEndOfItsSection", "[Capture]\r\nOther=2\r\n\r\n[After]\r\ny=3\r\n"s,
     "USB Camera", "UTF-8",
     "[Capture]\r\nOther=2\r\nCameraName=USB Camera\r\n\r\n[After]\r\ny=3\r\n"},
    {"MissingKeyInAnEmptyLastSection", "[Capture]"s, "USB Camera", "UTF-8", kNew},
    {"MissingSectionGoesAtTheEnd", "[After]\r\ny=3\r\n"s, "USB Camera", "UTF-8",
     "[After]\r\ny=3\r\n" + kNew},
    {"LastLineWithoutBreakIsEndedFirst", "[After]\r\ny=3"s, "USB Camera", "UTF-8",
     "[After]\r\ny=3\r\n" + kNew},
    {"LineFeedOnlyLinesKeepTheirBreaks", "[Capture]\nCameraName=Old\nz=1\n"s, "USB Camera", "UTF-8",
     "[Capture]\nCameraName=USB Camera\nz=1\n"},
    {"LineBreakInTheNameBecomesBlanks", std::nullopt, "USB\r\nCam\tera\x7F", "UTF-8",
     "[Capture]\r\nCameraName=USB  Cam era \r\n"},
    {"Utf16LEFileStaysUtf16", Utf16LE(u"[Other]\r\na=\u00e9\u2603\r\n"), "Cam\u00e9ra \u2603",
     "ISO-8859-1",
     Utf16LE(u"[Other]\r\na=\u00e9\u2603\r\n[Capture]\r\nCameraName=Cam\u00e9ra \u2603\r\n")},
    {"Utf16LEValueReplacedInPlace", Utf16LE(u"[Capture]\r\nCameraName=Old\r\nz=1\r\n"), "New",
     "UTF-8", Utf16LE(u"[Capture]\r\nCameraName=New\r\nz=1\r\n")},
    {"Utf16BEFileStaysUtf16BE", Utf16BE(u"[capture]\r\n"), "New", "UTF-8",
     Utf16BE(u"[capture]\r\nCameraName=New\r\n")},
    {"Utf8MarkDoesNotHideTheFirstSection", "\xEF\xBB\xBF[Capture]\r\nCameraName=Old\r\n"s,
     "Cam\u00e9ra", "ISO-8859-1", "\xEF\xBB\xBF[Capture]\r\nCameraName=Cam\u00e9ra\r\n"},
    {"NewFileIsInTheLocaleCodeset", std::nullopt, "Cam\u00e9ra \u2603", "ISO-8859-1",
     "[Capture]\r\nCameraName=Cam\xE9ra ?\r\n"},
    {"ForeignBytesElsewhereStayUnchanged", "[Caf\xE9]\r\nk=\xFF\xFE\r\n[CAPTURE]\r\n"s, "Cam",
     "ISO-8859-1", "[Caf\xE9]\r\nk=\xFF\xFE\r\n[CAPTURE]\r\nCameraName=Cam\r\n"},
};

// Failure messages and the test list show the case by its name, not its bytes.
void PrintTo(const IniCase& c, std::ostream* os) {
  *os << c.name;
}

class IniFileWrite : public ::testing::TestWithParam<IniCase> {};

// Catches an edit that disturbs the file's other bytes, misses a section or key, or writes the
// wrong encoding or line layout.
TEST_P(IniFileWrite, GivesTheExpectedFileByteForByte) {
  const IniCase& c = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("Orvella.ini");
  // With no starting bytes, no file is made, so the write must create it.
  if (c.before)
    WriteBytes(path, *c.before);

  samples::IniFile::WriteString(path.toStdString(), "Capture", "CameraName", c.value, c.codeset);

  // After returns nullopt if the write left no readable file, and the ASSERT stops the test before
  // the comparison.
  const auto after = ReadBytes(path);
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(*after, c.after);
  // No temporary file is left beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Test names come from the case names, so each name must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, IniFileWrite, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Catches a second write that adds a second key instead of replacing the first.
TEST(IniFileWrite, RepeatedWritesReplaceTheValue) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("Orvella.ini").toStdString();
  // The second write finds the key the first one made and must replace its value instead of adding
  // another line.
  samples::IniFile::WriteString(path, "Capture", "CameraName", "Default", "UTF-8");
  samples::IniFile::WriteString(path, "Capture", "CameraName", "None", "UTF-8");
  EXPECT_EQ(ReadBytes(QString::fromStdString(path)), "[Capture]\r\nCameraName=None\r\n");
}

// Catches a failed write that is reported as success or names the wrong file.
TEST(IniFileWrite, FailureNamesTheFullPath) {
  QTemporaryDir dir;
  const QString blocker = dir.filePath("file");
  // A plain file used as a folder by the first path, so the write fails when it opens the file.
  WriteBytes(blocker, "x");
  QDir(dir.path()).mkdir("folder");
  const struct {
    const char* why;
    std::string path;
  } cases[] = {
      {"folder is a file", (blocker + "/Orvella.ini").toStdString()},
      {"missing folder", dir.filePath("missing/Orvella.ini").toStdString()},
      {"a folder in the file's place", dir.filePath("folder").toStdString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    try {
      // The codeset argument is left out here, so WriteString uses its default.
      samples::IniFile::WriteString(c.path, "Capture", "CameraName", "Default");
      // Reached only when WriteString returned without throwing.
      ADD_FAILURE() << "no error";
    } catch (const platform::AppError& error) {
      EXPECT_EQ(std::string(error.what()), "Unable to write to " + c.path);
    }
  }
  // A failed write must not touch the file that stood in for a folder.
  EXPECT_EQ(ReadBytes(blocker), "x");
}

// Catches the settings file's path turned into text on its way to the file: in a program folder
// whose name is not valid UTF-8 (the byte FF) the file must be written under its own bytes.
TEST(IniFileWrite, FolderWhoseNameIsNotUtf8) {
  const test::ScratchFolder dir;
  ASSERT_FALSE(dir.Path().empty());
  // The byte FF alone is not valid UTF-8, so any conversion of the path to text would change its
  // bytes.
  const std::string folder = dir.Path() + "/bad" + '\xFF' + "dir";
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  const std::string path = folder + "/Orvella.ini";
  // The second write below reads back and edits the file that this write created at the same byte
  // path.
  samples::IniFile::WriteString(path, "Capture", "CameraName", "Default", "UTF-8");
  samples::IniFile::WriteString(path, "Capture", "CameraName", "None", "UTF-8");
  // Opened through std::ifstream on the raw bytes, so the check itself never turns the path into
  // text.
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            "[Capture]\r\nCameraName=None\r\n");
}

} // namespace
