#pragma once

#include "Services.h"

#include <string>

namespace velmoran {

// Overwrites the file at `path` three times with pseudo-random bytes, up to the end of
// its last file-system block, then deletes it. A symbolic link is followed: the file
// it names is wiped and deleted, and the link removed.
enum class WipeResult {
    Wiped,     // overwritten and deleted
    Untouched, // the block size could not be learnt or the file not opened for writing: nothing changed
    Failed,    // a write or the deletion failed, reported through the services; the file stays
};

WipeResult wipeFile(const std::string& path, Services& ui);

} // namespace velmoran
