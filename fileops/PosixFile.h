#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmoran {

// An open file descriptor that closes itself. Reads and writes retry short transfers
// and interrupted calls, so a caller sees either the whole transfer, the end of the
// file, or a failure with errno set.
class PosixFile {
public:
    PosixFile() = default;
    explicit PosixFile(int fd) : fd_(fd) {}
    ~PosixFile();
    PosixFile(PosixFile&& other) noexcept;
    PosixFile& operator=(PosixFile&& other) noexcept;
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    // Opens a regular file (following links) for reading; anything else (a folder, a
    // device, a pipe) counts as a failure, so a read never blocks or returns garbage.
    static PosixFile openForReading(const std::string& path);

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    // Reads up to `size` bytes; fewer only at the end of the file. -1 on failure.
    std::int64_t read(void* data, std::size_t size);
    bool writeAll(const void* data, std::size_t size);
    bool seek(std::int64_t offset);
    // The current position, -1 on failure.
    std::int64_t position() const;
    // The file's length, -1 on failure.
    std::int64_t size() const;
    // Pushes the file's data to the disk.
    bool sync();
    // Closes now and says whether the close itself succeeded (it can report a late write error).
    bool close();

private:
    int fd_ = -1;
};

// The path of the file that `path` names once every symbolic link is followed; empty
// when it cannot be resolved (errno set). Files are replaced or deleted under this name,
// so a link keeps pointing at the file it named.
std::string realPathOf(const std::string& path);

} // namespace velmoran
