#pragma once
// One save of ours at a time over a file that keeps its inode. A save that writes a file in place
// or clones over it takes its old length and bytes as they are when it begins: a second save of
// the same file meanwhile (another instance of the program, or another thread of this one) would
// leave it with the bytes of one and the length or the tail of the other. Any thread.

namespace files {

// Waits until no other save of ours holds the open regular file fd (open for writing), then
// holds it until fd is closed: a write lock on the whole file, owned by the open file itself
// (F_OFD_SETLKW), so that two saves in one process wait for each other too. Other programs take
// no such lock, and ours does not keep them out. Where the file system keeps no locks the save
// goes on unheld, as it would without one. Never for a pipe or a device, which would wait on
// whoever holds it.
void HoldForSave(int fd);

} // namespace files
