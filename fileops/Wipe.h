#pragma once

#include "Services.h"

#include <string>

namespace velmoran {

// Overwrites the file at `path` three times with pseudo-random bytes, up to the end of
// its last file-system block, then deletes it. A symbolic link is followed: the file
// it names is wiped and deleted, and the link removed.
// Returns 1 when the file was overwritten and deleted, 0 otherwise. Nothing is changed
// when the block size cannot be learnt or the file cannot be opened for writing; a
// failed write or deletion is reported through `ui` (the file then stays).
int wipeFile(const std::string& path, Services& ui);

} // namespace velmoran
