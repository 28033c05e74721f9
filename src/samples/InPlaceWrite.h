#pragma once
// Writing new bytes over an existing regular file, for the files that cannot be replaced by a new
// one. Any thread.
#include "samples/WholeFile.h"

#include <optional>
#include <string_view>

namespace samples {

// Makes the open regular file fd (opened for writing) hold exactly bytes, and closes it. No old
// byte is overwritten before every check that can fail has passed: the file-size limit against
// the larger of the old and new sizes, the space for the growth taken (written and flushed), and,
// on a file system that copies on write, free space for the bytes overwritten. Should an
// overwrite fail all the same, the old bytes are written back: a failure leaves the file with
// its old length and bytes, and gives back the space the growth took.
std::optional<FileFailure> WriteInPlace(int fd, std::string_view bytes);

} // namespace samples
