#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmoran {

// An open file descriptor that closes itself. Reads and writes retry short transfers
// and interrupted calls, so a caller sees the whole transfer, the end of the file, or a
// failure with errno set.
class File {
public:
    File() = default;
    explicit File(int fd) : fd_(fd) {}
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Open an existing regular file (links followed). Anything else - a folder, a FIFO,
    // a device - is refused with errno set (EISDIR for a folder), and is looked at
    // before it is opened, so that the open never waits and never touches a device.
    static File openForReading(const std::string& path);
    static File openForReadWrite(const std::string& path);
    // Creates the file, or truncates an existing regular file.
    static File create(const std::string& path);

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    // Bytes read, fewer than `n` only at the end of the file; -1 on a failure.
    std::int64_t read(void* buffer, std::size_t n);
    std::int64_t readAt(void* buffer, std::size_t n, std::int64_t offset);
    // Writes every byte; a write that makes no progress fails with ENOSPC.
    bool writeAll(const void* buffer, std::size_t n);
    bool writeAt(const void* buffer, std::size_t n, std::int64_t offset);
    bool seek(std::int64_t offset);
    // The current position, -1 on a failure.
    std::int64_t position() const;
    // The file's length, -1 on a failure.
    std::int64_t size() const;
    // Pushes the file's data to the disk.
    bool sync();
    // Closes now and says whether the close succeeded (a late write error shows here).
    bool close();

private:
    int fd_ = -1;
};

} // namespace velmoran
