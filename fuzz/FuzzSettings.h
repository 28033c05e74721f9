#pragma once
// The format settings a fuzz input's first byte picks: English (United States), a day-first
// style with "." separators, comma decimals and no AM/PM texts, multi-byte texts in Latin-1, and
// plain ASCII. Shared by the fuzzer and the test that replays its kept inputs.
#include "platform/FormatSettings.h"

#include <cstdint>

inline platform::FormatSettings FuzzSettings(std::uint8_t selector) {
  platform::FormatSettings s = platform::FormatSettings::EnglishUnitedStates();
  switch (selector % 4) {
  case 1:
    s.dateSeparator = ".";
    s.timeSeparator = ".";
    s.decimalSeparator = ",";
    s.amText = "";
    s.pmText = "";
    break;
  case 2:
    s.amText = "vorm.";
    s.pmText = "nachm.";
    s.decimalSeparator = "\xD9\xAB";
    s.codeset = "ISO-8859-1";
    break;
  case 3:
    s.codeset = "ANSI_X3.4-1968";
    break;
  default:
    break;
  }
  return s;
}
