/*
 * Thin wrappers over POSIX calls for resolving paths, testing names, flushing folders, reading the
 * umask and giving error text.
 */
#include "FileSystem.h"

#include "File.h"
#include "SecureMemory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace velmoran {

std::string realPathOf(const std::string& path)
{
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return {};
    std::string out(resolved);
    // The buffer that realpath allocated is zeroed before it is freed.
    secureZero(resolved, out.size());
    std::free(resolved);
    return out;
}

bool fileExists(const std::string& name)
{
    struct stat st {};
    return ::lstat(name.c_str(), &st) == 0;
}

bool syncFolder(const std::string& folder)
{
    File dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.isOpen())
        return false;
    // errno is read straight after the failed fsync, where EINVAL is counted as success.
    return dir.sync() || errno == EINVAL;
}

unsigned newFileMode()
{
    // The umask can only be read by setting it, so it is set to 0 and put back at once. A mask of
    // 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666u & ~static_cast<unsigned>(mask);
}

std::string lastErrorText()
{
    return std::strerror(errno);
}

} // namespace velmoran
