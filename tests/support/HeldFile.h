#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace velmoran::test {

// Keeps a file open so that its inode number cannot be handed to another file while the test
// runs: comparing the number at a path before and after then proves whether a new file took
// the old one's place, even when a job replaces the file more than once.
class HeldFile {
public:
    explicit HeldFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        struct stat status {};
        if (fd_ >= 0 && ::fstat(fd_, &status) == 0)
            inode_ = status.st_ino;
    }
    ~HeldFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    ino_t inode() const { return inode_; }

private:
    int fd_;
    ino_t inode_ = 0;
};

} // namespace velmoran::test
