#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmoran {

// A file descriptor that closes itself. Reads and writes loop over short transfers,
// so a count below the one asked for means the end of the file (reads) or an error.
class File {
public:
    File() = default;
    explicit File(int fd) : fd_(fd) {}
    ~File();
    File(File&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens an existing regular file. Anything else (a directory, a FIFO, a device) is
    // refused without blocking, with errno set.
    static File openForReading(const std::string& path);
    static File openForReadWrite(const std::string& path);
    // Creates the file, or truncates an existing one.
    static File create(const std::string& path);

    bool valid() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    // Bytes read, fewer than `n` only at the end of the file; -1 on an error.
    std::int64_t read(void* buffer, std::size_t n);
    std::int64_t readAt(void* buffer, std::size_t n, std::int64_t offset);
    bool write(const void* buffer, std::size_t n);
    bool writeAt(const void* buffer, std::size_t n, std::int64_t offset);
    bool seek(std::int64_t offset);
    // -1 when the size cannot be read.
    std::int64_t size() const;
    bool sync();
    // Closes now and reports whether the close succeeded (a deferred write error shows here).
    bool close();

private:
    int fd_ = -1;
};

// The text of the last system error, for messages.
std::string lastErrorText();

} // namespace velmoran
