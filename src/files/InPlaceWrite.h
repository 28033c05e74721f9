#pragma once
// Writing new bytes over an existing regular file, for the files that cannot be replaced by a new
// one. Nothing makes such a write atomic: a kill, a crash or a device that fails while it runs
// can leave the file part new and part old (the new bytes followed by old ones, or the old bytes
// followed by the growth, which is written first), at either length. Any thread.
#include "files/WholeFile.h"

#include <optional>
#include <string>
#include <string_view>

namespace files {

// Makes the open regular file fd (opened for writing), named name, hold exactly bytes, and closes
// it. No old byte is overwritten before every check that can fail has passed: the file-size limit
// against the larger of the old and new sizes, the space for the growth taken (written and
// flushed), the blocks for the holes among the bytes to overwrite reserved, on a file system that
// copies on write free space for the bytes overwritten, and the name still leading to the file.
// Should an overwrite fail all the same, the old bytes are written back (where the file may be
// read): a failure seen here leaves the file with its old length and bytes, and gives back the
// space the growth took. Holds the file against our other saves of it (HoldForSave) until it is
// closed. Sets nameLost where the file has lost its name meanwhile: it is then left as it
// was, or, where the name passed only once the new bytes were on the disk, with the new bytes.
std::optional<FileFailure> WriteInPlace(int fd, const std::string& name, std::string_view bytes,
                                        bool& nameLost);

} // namespace files
