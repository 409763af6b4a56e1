#pragma once

#include "File.h"

#include <string>

namespace velmoran {

// A new file written beside the file it is to replace, named "VLMXXXXXX", that takes the
// target's place in one rename once it is complete and on the disk. Until then the target
// stays as it was; a temporary file that is not committed is removed.
class TempFile {
public:
    // `target` names the file to replace; when it is a symbolic link, the file the link
    // names is replaced and the link stays.
    explicit TempFile(const std::string& target);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool valid() const { return file_.valid(); }
    File& file() { return file_; }
    const std::string& path() const { return path_; }

    // Gives the new file these permission bits and, where allowed, this owner.
    void setMode(unsigned mode, unsigned owner, unsigned group);
    // Flushes the file to the disk and closes it; false (errno set) when that fails.
    bool finish();
    // Renames the finished file over the target and flushes the folder; false (errno
    // set) when the rename fails, and the target is then untouched.
    bool commit();

private:
    std::string target_;
    std::string path_;
    File file_;
    bool committed_ = false;
};

// The permission bits a newly created file gets under the process's umask.
unsigned newFileMode();

} // namespace velmoran
