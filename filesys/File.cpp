#include "File.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace velmoran {
namespace {

// Refuses anything but a regular file, with EISDIR for a folder and EINVAL otherwise.
bool isRegular(const struct stat& st)
{
    if (S_ISREG(st.st_mode))
        return true;
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
}

// Keeps `file` when it is a regular file and its O_NONBLOCK (set so that the open of a
// FIFO never waits) can be cleared; otherwise closes it.
File keepRegular(File file)
{
    struct stat st {};
    if (!file.isOpen() || ::fstat(file.fd(), &st) != 0 || !isRegular(st))
        return File();
    const int status = ::fcntl(file.fd(), F_GETFL);
    if (status < 0 || ::fcntl(file.fd(), F_SETFL, status & ~O_NONBLOCK) != 0)
        return File();
    return file;
}

// The type is looked at before the open, so a device is never opened; the second look
// after the open covers a file swapped for something else in between.
File openRegular(const std::string& path, int flags)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !isRegular(st))
        return File();
    return keepRegular(File(::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK)));
}

// Reads until `n` bytes or the end of the file, retrying interrupted and short reads.
template <typename Transfer> std::int64_t readLoop(void* buffer, std::size_t n, Transfer transfer)
{
    auto* p = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t r = transfer(p + done, n - done, done);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -1;
        if (r == 0)
            break;
        done += static_cast<std::size_t>(r);
    }
    return static_cast<std::int64_t>(done);
}

// Writes all `n` bytes, retrying interrupted and short writes; a write that makes no
// progress counts as a full disk.
template <typename Transfer> bool writeLoop(const void* buffer, std::size_t n, Transfer transfer)
{
    const auto* p = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t w = transfer(p + done, n - done, done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            if (w == 0)
                errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(w);
    }
    return true;
}

} // namespace

File::~File()
{
    close();
}

File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

File File::openForReading(const std::string& path)
{
    return openRegular(path, O_RDONLY);
}

File File::openForReadWrite(const std::string& path)
{
    return openRegular(path, O_RDWR);
}

File File::create(const std::string& path)
{
    return keepRegular(File(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666)));
}

std::int64_t File::read(void* buffer, std::size_t n)
{
    return readLoop(buffer, n, [this](char* p, std::size_t k, std::size_t) { return ::read(fd_, p, k); });
}

std::int64_t File::readAt(void* buffer, std::size_t n, std::int64_t offset)
{
    return readLoop(buffer, n, [this, offset](char* p, std::size_t k, std::size_t done) {
        return ::pread(fd_, p, k, static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    });
}

bool File::writeAll(const void* buffer, std::size_t n)
{
    return writeLoop(buffer, n, [this](const char* p, std::size_t k, std::size_t) { return ::write(fd_, p, k); });
}

bool File::writeAt(const void* buffer, std::size_t n, std::int64_t offset)
{
    return writeLoop(buffer, n, [this, offset](const char* p, std::size_t k, std::size_t done) {
        return ::pwrite(fd_, p, k, static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    });
}

bool File::seek(std::int64_t offset)
{
    return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

std::int64_t File::position() const
{
    return static_cast<std::int64_t>(::lseek(fd_, 0, SEEK_CUR));
}

std::int64_t File::size() const
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return -1;
    return static_cast<std::int64_t>(st.st_size);
}

bool File::sync()
{
    return ::fsync(fd_) == 0;
}

bool File::close()
{
    if (fd_ < 0)
        return true;
    // Linux releases the descriptor even when close reports an error, so it is never retried.
    const int rc = ::close(std::exchange(fd_, -1));
    return rc == 0 || errno == EINTR;
}

} // namespace velmoran
