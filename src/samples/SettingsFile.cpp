/*
 * Builds the settings path from the program folder at each call; the camera name is written
 * through IniFile.
 */
#include "samples/SettingsFile.h"

#include "samples/IniFile.h"
#include "samples/ProgramFolder.h"

std::string GetSettingsFileName() {
  return samples::GetProgramFolder() + "Orvella.ini";
}

void SaveCameraName(const std::string& name) {
  samples::IniFile::WriteString(GetSettingsFileName(), "Capture", "CameraName", name);
}
