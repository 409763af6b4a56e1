#include "ReplacementFile.h"

#include "FileSystem.h"
#include "Paths.h"
#include "SecureMemory.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmoran {
namespace {

// Temporary files of the system start with these letters, so that one left behind by a
// crash is recognisable as the system's own.
constexpr char kTempPattern[] = "VLMXXXXXX";
// How many numbered names keepUnder tries before it leaves the temporary name.
constexpr int kKeptNameTries = 99;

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
    // The file is in place under its new name; a second name that cannot be removed is
    // only a leftover, and no reason to call the copy failed.
    ::unlink(from.c_str());
    return true;
}

// Keeps errno across clean-up calls that may change it.
class ErrnoKeeper {
public:
    ErrnoKeeper() : saved_(errno) {}
    ~ErrnoKeeper() { errno = saved_; }
    ErrnoKeeper(const ErrnoKeeper&) = delete;
    ErrnoKeeper& operator=(const ErrnoKeeper&) = delete;

private:
    int saved_;
};

} // namespace

ReplacementFile::~ReplacementFile()
{
    discard();
    wipeString(target_);
}

bool ReplacementFile::create(const std::string& target, Links links)
{
    discard();
    wipeString(target_);
    finished_ = renamed_ = false;
    mode_ = static_cast<mode_t>(newFileMode());
    hasOwner_ = false;
    if (links == Links::Follow)
        target_ = realPathOf(target);
    if (target_.empty())
        target_ = target;
    std::string pattern = folderOf(target_) + "/" + kTempPattern;
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        ErrnoKeeper keep;
        wipeString(pattern);
        return false;
    }
    file_ = File(fd);
    tempPath_ = std::move(pattern);
    return true;
}

void ReplacementFile::setOwner(uid_t owner, gid_t group)
{
    hasOwner_ = true;
    owner_ = owner;
    group_ = group;
}

bool ReplacementFile::finish()
{
    if (!file_.isOpen()) {
        errno = EBADF;
        return false;
    }
    // The owner first: a change of owner clears the set-user and set-group bits.
    if (hasOwner_ && ::fchown(file_.fd(), owner_, group_) != 0 && errno != EPERM)
        return false;
    if (::fchmod(file_.fd(), mode_) != 0 || !file_.sync() || !file_.close())
        return false;
    finished_ = true;
    return true;
}

bool ReplacementFile::commit(Mode mode)
{
    if (!finished_ && !finish()) {
        ErrnoKeeper keep;
        discard();
        return false;
    }
    const bool moved = mode == Mode::Replace ? ::rename(tempPath_.c_str(), target_.c_str()) == 0
                                             : renameNoReplace(tempPath_, target_);
    if (!moved) {
        ErrnoKeeper keep;
        discard();
        return false;
    }
    renamed_ = true;
    wipeString(tempPath_);
    return syncFolder(folderOf(target_));
}

std::string ReplacementFile::keepUnder(const std::string& name)
{
    file_.close();
    std::string kept = tempPath_;
    for (int k = 1; k <= kKeptNameTries; ++k) {
        const std::string candidate = k == 1 ? name : name + "-" + std::to_string(k);
        if (renameNoReplace(tempPath_, candidate)) {
            kept = candidate;
            break;
        }
        if (errno != EEXIST)
            break;
    }
    // Kept: the file is no longer ours to remove.
    wipeString(tempPath_);
    return kept;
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
