#include "FileChecks.h"

#include "Ascii.h"
#include "File.h"
#include "FormatConstants.h"
#include "MessageIds.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace velmoran {
namespace {

bool canOpenRegular(const std::string& path, bool forWriting)
{
    return (forWriting ? File::openForReadWrite(path) : File::openForReading(path)).isOpen();
}

} // namespace

bool sameFile(const std::string& a, const std::string& b)
{
    if (equalsIgnoringAsciiCase(a, b))
        return true;
    std::error_code error;
    const bool same = std::filesystem::equivalent(a, b, error);
    return !error && same;
}

bool isRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

MessageId checkDataFile(const std::string& path, std::int64_t& size, std::uint64_t largest)
{
    if (path.empty())
        return msg::kDataFileNameEmpty;
    const File data = File::openForReading(path);
    if (!data.isOpen())
        return msg::kDataFileUnreadable;
    size = data.size();
    if (size == 0)
        return msg::kDataFileEmpty;
    if (static_cast<std::uint64_t>(size) > largest)
        return msg::kDataFileTooLarge;
    return msg::kNone;
}

MessageId checkCarrierFile(const std::string& path)
{
    if (path.empty())
        return msg::kCarrierNameEmpty;
    return canOpenRegular(path, true) ? msg::kNone : msg::kCarrierNotWritable;
}

MessageId checkCarrierAgainstData(const std::string& carrierPath, const std::string& dataPath)
{
    return sameFile(carrierPath, dataPath) ? msg::kCarrierIsDataFile : msg::kNone;
}

MessageId checkEncryptedFileName(const std::string& encryptedPath, const std::string& dataPath)
{
    if (encryptedPath.empty())
        return msg::kEncryptedNameEmpty;
    return sameFile(encryptedPath, dataPath) ? msg::kEncryptedNameIsDataFile : msg::kNone;
}

MessageId checkUnhideSource(const std::string& path)
{
    if (path.empty())
        return msg::kUnhideFileNameEmpty;
    return canOpenRegular(path, false) ? msg::kNone : msg::kUnhideFileUnreadable;
}

MessageId checkRestoreName(const std::string& path)
{
    if (path.empty())
        return msg::kRestoreNameEmpty;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode))
            return msg::kNone;
        errno = S_ISDIR(st.st_mode) ? EISDIR : EEXIST; // the reason a caller names
        return msg::kRestoreFileCreateFailed;
    }
    // O_EXCL: the probe only ever makes a new file. A file that appeared since the look above
    // is neither truncated nor removed, and a dangling link in the name's place is refused
    // rather than followed.
    File probe(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NONBLOCK, 0666));
    if (!probe.isOpen())
        return msg::kRestoreFileCreateFailed;
    struct stat created {};
    const bool known = ::fstat(probe.fd(), &created) == 0;
    // Removed only while the name still denotes the file made here (held open, so its inode
    // number cannot pass to another file): one put in its place meanwhile is someone else's.
    struct stat named {};
    if (known && ::lstat(path.c_str(), &named) == 0 && named.st_dev == created.st_dev && named.st_ino == created.st_ino)
        ::unlink(path.c_str());
    return msg::kNone;
}

MessageId checkRestoreAgainstSource(const JobState& state)
{
    if (!sameFile(state.carrierPath, state.dataPath))
        return msg::kNone;
    return state.isEncryptedFile ? msg::kRestoreIsEncryptedFile : msg::kRestoreIsCarrierFile;
}

std::uint64_t largestDataFile(int format)
{
    return format == 2 ? std::numeric_limits<std::uint64_t>::max() : kMaxDataFileSize;
}

} // namespace velmoran
