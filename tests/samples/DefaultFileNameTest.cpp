/*
 * Checks the default file name builder and the program folder helpers by comparing their strings
 * for fixed inputs with the expected names.
 */
#include "samples/DefaultFileName.h"
#include "samples/ProgramFolder.h"

#include "common/SampleFiles.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Catches a wrong default name: folder, month-day-year, 12-hour time, AM/PM text, ".txt".
TEST(DefaultFileName, FolderThenLocalTimeThenTxt) {
  const auto us = platform::FormatSettings::EnglishUnitedStates();
  EXPECT_EQ(samples::DefaultFileName("/opt/tracker/", test::At(2024, 3, 15, 14, 7, 9), us),
            "/opt/tracker/031524-020709PM.txt");
  // The folder is prefixed exactly as given, doubled slash included, and hour 0 is written as 12
  // with AM.
  EXPECT_EQ(samples::DefaultFileName("//", test::At(2024, 3, 15, 0, 0, 1), us),
            "//031524-120001AM.txt");
  // Even with empty AM/PM texts and dot separators, the expected names still end in "AM" or "PM"
  // and hold no separators.
  auto noDesignators = us;
  noDesignators.amText = noDesignators.pmText = "";
  noDesignators.dateSeparator = ".";
  noDesignators.timeSeparator = ".";
  EXPECT_EQ(samples::DefaultFileName("/d/", test::At(2024, 3, 15, 14, 7, 9), noDesignators),
            "/d/031524-020709PM.txt");
  EXPECT_EQ(samples::DefaultFileName("/d/", test::At(2024, 3, 15, 2, 7, 9), noDesignators),
            "/d/031524-020709AM.txt");
}

// Catches the folder being cut in the wrong place or losing its trailing "/".
TEST(ProgramFolder, FolderOfTheExecutable) {
  // Each expected folder is the path cut after its last "/" with one "/" added; a path with no "/"
  // gives "/".
  const struct {
    const char* path;
    const char* folder;
  } cases[] = {
      {"/opt/tracker/orvella", "/opt/tracker/"},
      {"/orvella", "//"},
      {"/opt//orvella", "/opt///"},
      {"orvella", "/"},
      {"", "/"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(samples::ProgramFolderOf(c.path), c.folder) << c.path;
  // The real folder must equal Qt's application folder plus a trailing "/".
  EXPECT_EQ(samples::GetProgramFolder(),
            QCoreApplication::applicationDirPath().toStdString() + "/");
}

} // namespace
