#pragma once

#include "File.h"
#include "ReplacementFile.h"
#include "Services.h"

#include <string>

namespace velmoran {

// The file an unhide job writes: a temporary file beside its target that takes the
// target's name only once everything was restored and is on the disk. An existing file of
// that name is therefore replaced only by a whole restore, and never truncated.
class RestoredFile {
public:
    ~RestoredFile();
    // Creates the temporary file beside `target`; false after message 1112.
    bool open(const std::string& target, Services& ui);
    File& file() { return temp_.file(); }
    // Moves the complete file to its target's name; false after a message naming it.
    bool commit(Services& ui);
    // After a failed restore: keeps what was restored under a name of its own (the target's
    // name with ".incomplete"), says where, and returns that name. Nothing is kept, and ""
    // returned, when nothing was restored or the user stopped the job.
    std::string keepPart(Services& ui);

private:
    ReplacementFile temp_;
    std::string target_;
};

} // namespace velmoran
