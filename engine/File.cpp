/*
 * Wraps a POSIX file descriptor. The opens refuse anything but regular files. Reads and writes
 * loop through readLoop and writeLoop until they are done, and the positional variants pass their
 * progress to pread and pwrite so each retry continues at the offset plus the bytes done.
 */
#include "File.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmoran {
namespace {

// O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the type check then
// refuses it. On a regular file the flag has no effect, and it is cleared anyway.
int openRegular(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // When fstat itself failed, st is still zeroed and not a directory, so the error becomes
        // EINVAL; close runs before errno is set so it cannot overwrite the chosen error.
        const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = error;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Reads until `n` bytes or the end of the file, retrying interrupted and short reads.
template <typename Transfer> std::int64_t readLoop(void* buffer, std::size_t n, Transfer transfer)
{
    auto* p = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        // The third argument is the bytes already done, which readAt adds to its offset.
        const ssize_t r = transfer(p + done, n - done, done);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -1;
        // Zero means the end of the file, and the count returned is then below n.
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
            // A zero-byte write would repeat forever, so it fails with ENOSPC.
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
    if (fd_ >= 0)
        ::close(fd_);
}

File& File::operator=(File&& other) noexcept
{
    // The self-check keeps a move onto itself from closing its own descriptor.
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

File File::openForReading(const std::string& path)
{
    return File(openRegular(path, O_RDONLY));
}

File File::openForReadWrite(const std::string& path)
{
    return File(openRegular(path, O_RDWR));
}

File File::create(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        return File();
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Unlike openRegular, any non-regular file gives EINVAL here.
        errno = EINVAL;
        return File();
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return File(fd);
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

bool File::write(const void* buffer, std::size_t n)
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
    // lseek returns the new offset, so any other value, including -1, is failure.
    return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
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
    const int r = ::close(fd_);
    // The descriptor is dropped even when close fails, so the destructor never closes it a second
    // time.
    fd_ = -1;
    return r == 0;
}

std::string lastErrorText()
{
    // Reads errno as it is now, so it must be called before anything else can change it.
    return std::strerror(errno);
}

} // namespace velmoran
