#pragma once
// The settings file "Orvella.ini" in the program folder: the camera chosen last is written to it
// (section "Capture", key "CameraName"); nothing reads it back.
#include <string>

// The settings file's full path, built anew at every call. Touches no file.
std::string GetSettingsFileName();

// Writes the name as the value of "CameraName" in section "Capture". Throws platform::AppError
// "Unable to write to <full path>" when the file cannot be written.
void SaveCameraName(const std::string& name);
