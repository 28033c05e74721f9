#pragma once
// The folder of the running executable with a trailing "/": where backups, the first folder of
// the data file dialogs and the settings file live. Computed anew at each call from
// /proc/self/exe; any thread.
#include <string>

namespace samples {

std::string GetProgramFolder();

// The folder part of an executable's full path, followed by "/": everything before the last
// "/", or up to and including it when it is the first character or follows another "/"; a path
// without "/" gives "/" alone.
std::string ProgramFolderOf(const std::string& executablePath);

} // namespace samples
