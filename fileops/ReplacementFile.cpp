#include "ReplacementFile.h"

#include "SecureMemory.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmoran {
namespace {

// Temporary files of the system start with these letters, so that one left behind by a
// crash is recognisable as the system's own.
constexpr char kTempPattern[] = "VLMXXXXXX";

// Makes a finished rename survive a power failure; a failure here leaves the rename done,
// so it is not reported.
void syncFolder(const std::string& folder)
{
    PosixFile dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.isOpen())
        dir.sync();
}

// Moves `from` to `to` unless `to` exists. renameat2 does this in one step; file systems
// without it get a hard link (which fails on an existing name) and the removal of `from`.
bool renameNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

} // namespace

ReplacementFile::~ReplacementFile()
{
    discard();
    wipeString(folder_);
}

bool ReplacementFile::create(const std::string& folder)
{
    discard();
    folder_ = folder;
    std::string pattern = folder + "/" + kTempPattern;
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        wipeString(pattern);
        errno = err;
        return false;
    }
    file_ = PosixFile(fd);
    tempPath_ = std::move(pattern);
    return true;
}

bool ReplacementFile::commit(const std::string& target, mode_t permissions, Mode mode)
{
    if (!file_.isOpen()) {
        errno = EBADF;
        return false;
    }
    bool ok = ::fchmod(file_.fd(), permissions & 07777) == 0 && file_.sync() && file_.close();
    if (ok) {
        ok = mode == Mode::Replace ? ::rename(tempPath_.c_str(), target.c_str()) == 0
                                   : renameNoReplace(tempPath_, target);
    }
    if (!ok) {
        const int err = errno;
        discard();
        errno = err;
        return false;
    }
    wipeString(tempPath_);
    syncFolder(folder_);
    return true;
}

void ReplacementFile::discard()
{
    file_.close();
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        wipeString(tempPath_);
    }
}

} // namespace velmoran
