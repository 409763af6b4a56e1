#pragma once

#include "PosixFile.h"

#include <string>
#include <sys/types.h>

namespace velmoran {

// A new file written under a temporary name in the folder of the file it is meant to
// become, that takes that name only once it is complete and on the disk. Until then
// the file it replaces (or an older file of that name) is untouched, and a replacement
// that is abandoned - by an error or an early return - removes its temporary file.
class ReplacementFile {
public:
    ReplacementFile() = default;
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Creates the temporary file in `folder`. False (errno set) when it cannot be created.
    bool create(const std::string& folder);
    PosixFile& file() { return file_; }

    enum class Mode {
        Replace,      // an existing file of the target's name is replaced
        KeepExisting, // fails with errno EEXIST when a file of the target's name exists
    };

    // Gives the file the permission bits `permissions`, pushes it to the disk and moves it to
    // `target`, which must lie in the folder given to create(). False (errno set) on failure;
    // the temporary file is then removed.
    bool commit(const std::string& target, mode_t permissions, Mode mode);

private:
    void discard();

    PosixFile file_;
    std::string tempPath_;
    std::string folder_;
};

} // namespace velmoran
