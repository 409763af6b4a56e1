#include "FileChecks.h"

#include "FormatConstants.h"
#include "MessageIds.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace velmoran {
namespace {

// Letter case is compared byte by byte for ASCII letters only: other bytes of a UTF-8
// name are compared as they are.
bool equalIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        const auto lx = (x >= 'A' && x <= 'Z') ? x + ('a' - 'A') : x;
        const auto ly = (y >= 'A' && y <= 'Z') ? y + ('a' - 'A') : y;
        if (lx != ly)
            return false;
    }
    return true;
}

// A descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;
    int fd() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

// Opens `path` only when it is a regular file. The type is looked at before the open,
// so a FIFO never makes the open wait for a writer; O_NONBLOCK and the second look
// after the open cover a file swapped for something else in between.
Descriptor openRegular(const std::string& path, int flags, struct stat& st)
{
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return Descriptor(-1);
    Descriptor d(::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK));
    if (!d.valid() || ::fstat(d.fd(), &st) != 0 || !S_ISREG(st.st_mode))
        return Descriptor(-1);
    return d;
}

bool canOpenRegular(const std::string& path, int flags)
{
    struct stat st {};
    return openRegular(path, flags, st).valid();
}

} // namespace

bool sameFile(const std::string& a, const std::string& b)
{
    if (equalIgnoringCase(a, b))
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

int checkDataFile(const std::string& path, std::int64_t& size, std::uint64_t largest)
{
    if (path.empty())
        return msg::kDataFileNameEmpty;
    struct stat st {};
    if (!openRegular(path, O_RDONLY, st).valid())
        return msg::kDataFileUnreadable;
    size = static_cast<std::int64_t>(st.st_size);
    if (size == 0)
        return msg::kDataFileEmpty;
    if (static_cast<std::uint64_t>(size) > largest)
        return msg::kDataFileTooLarge;
    return 0;
}

int checkCarrierFile(const std::string& path)
{
    if (path.empty())
        return msg::kCarrierNameEmpty;
    return canOpenRegular(path, O_RDWR) ? 0 : msg::kCarrierNotWritable;
}

int checkCarrierAgainstData(const std::string& carrierPath, const std::string& dataPath)
{
    return sameFile(carrierPath, dataPath) ? msg::kCarrierIsDataFile : 0;
}

int checkEncryptedFileName(const std::string& encryptedPath, const std::string& dataPath)
{
    if (encryptedPath.empty())
        return msg::kEncryptedNameEmpty;
    return sameFile(encryptedPath, dataPath) ? msg::kEncryptedNameIsDataFile : 0;
}

int checkUnhideSource(const std::string& path)
{
    if (path.empty())
        return msg::kUnhideFileNameEmpty;
    return canOpenRegular(path, O_RDONLY) ? 0 : msg::kUnhideFileUnreadable;
}

int checkRestoreName(const std::string& path)
{
    if (path.empty())
        return msg::kRestoreNameEmpty;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return S_ISREG(st.st_mode) ? 0 : msg::kRestoreFileCreateFailed;
    // O_EXCL: the probe only ever makes a new file. A file that appeared since the look above
    // is neither truncated nor removed, and a dangling link in the name's place is refused
    // rather than followed.
    Descriptor probe(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NONBLOCK, 0666));
    if (!probe.valid())
        return msg::kRestoreFileCreateFailed;
    struct stat created {};
    const bool known = ::fstat(probe.fd(), &created) == 0;
    // Removed only while the name still denotes the file made here (held open, so its inode
    // number cannot pass to another file): one put in its place meanwhile is someone else's.
    struct stat named {};
    if (known && ::lstat(path.c_str(), &named) == 0 && named.st_dev == created.st_dev && named.st_ino == created.st_ino)
        ::unlink(path.c_str());
    return 0;
}

int checkRestoreAgainstSource(const JobState& state)
{
    if (!sameFile(state.carrierPath, state.dataPath))
        return 0;
    return state.isEncryptedFile ? msg::kRestoreIsEncryptedFile : msg::kRestoreIsCarrierFile;
}

} // namespace velmoran
