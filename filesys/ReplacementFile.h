#pragma once

#include "File.h"

#include <string>
#include <sys/types.h>

namespace velmoran {

// A new file written under a temporary name ("VLM" and six letters) in the folder of the
// file it is to become, that takes that name in one rename only once it is complete and
// on the disk. Until then the file it replaces (or an older file of that name) is
// untouched, and a replacement that is abandoned - by an error or an early return -
// removes its temporary file.
class ReplacementFile {
public:
    enum class Links {
        Follow,  // a link at the target's name keeps pointing at the file it names, now the new one
        Replace, // a link at the target's name is itself replaced by the new file
    };
    enum class Mode {
        Replace,      // an existing file of the target's name is replaced
        KeepExisting, // the commit fails with errno EEXIST when a file of the target's name exists
    };

    ReplacementFile() = default;
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Creates the temporary file beside `target`. A name that does not resolve (a new
    // file, a dangling link) is replaced as it is named. False (errno set) on a failure.
    bool create(const std::string& target, Links links = Links::Follow);
    bool isOpen() const { return file_.isOpen(); }
    File& file() { return file_; }
    const std::string& path() const { return tempPath_; }

    // The permission bits the new file gets (by default those of a newly created file).
    void setMode(mode_t mode) { mode_ = mode & 07777; }
    // The owner the new file gets where the system allows it: only root may give a file
    // away, so a refusal (EPERM) leaves the file ours. By default it stays ours.
    void setOwner(uid_t owner, gid_t group);

    // Gives the file its owner and mode, pushes it to the disk and closes it. False
    // (errno set) when any of that fails.
    bool finish();
    // Moves the finished file to the target's name and flushes the folder. False (errno
    // set) on a failure: the target is then untouched unless renamed() says otherwise
    // (the folder could not be flushed, so the rename may not survive a power failure).
    bool commit(Mode mode = Mode::Replace);
    bool renamed() const { return renamed_; }

    // Gives up the replacement but keeps what was written: closes the file and moves it to
    // the first free name of `name`, `name`-2 ... (an existing file is never replaced).
    // Returns the name the file now has: its temporary name when no other could be taken.
    std::string keepUnder(const std::string& name);

private:
    void discard();

    File file_;
    std::string tempPath_;
    std::string target_;
    mode_t mode_ = 0;
    bool hasOwner_ = false;
    uid_t owner_ = 0;
    gid_t group_ = 0;
    bool finished_ = false;
    bool renamed_ = false;
};

} // namespace velmoran
