#include "PosixFile.h"

#include "SecureMemory.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace velmoran {

PosixFile::~PosixFile()
{
    close();
}

PosixFile::PosixFile(PosixFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

PosixFile& PosixFile::operator=(PosixFile&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

PosixFile PosixFile::openForReading(const std::string& path)
{
    // O_NONBLOCK keeps a named pipe from hanging the open; it changes nothing for a regular file.
    PosixFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.isOpen())
        return file;
    struct stat st {};
    if (::fstat(file.fd_, &st) != 0)
        return {};
    if (!S_ISREG(st.st_mode)) {
        file.close();
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    }
    return file;
}

std::int64_t PosixFile::read(void* data, std::size_t size)
{
    auto* out = static_cast<char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd_, out + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(done);
}

bool PosixFile::writeAll(const void* data, std::size_t size)
{
    const auto* in = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd_, in + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool PosixFile::seek(std::int64_t offset)
{
    return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

std::int64_t PosixFile::position() const
{
    return static_cast<std::int64_t>(::lseek(fd_, 0, SEEK_CUR));
}

std::int64_t PosixFile::size() const
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return -1;
    return static_cast<std::int64_t>(st.st_size);
}

bool PosixFile::sync()
{
    return ::fsync(fd_) == 0;
}

bool PosixFile::close()
{
    if (fd_ < 0)
        return true;
    // Linux releases the descriptor even when close reports an error, so it is never retried.
    const int rc = ::close(std::exchange(fd_, -1));
    return rc == 0 || errno == EINTR;
}

std::string realPathOf(const std::string& path)
{
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return {};
    std::string out(resolved);
    secureZero(resolved, out.size());
    std::free(resolved);
    return out;
}

} // namespace velmoran
