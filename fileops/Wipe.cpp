/*
 * Securely erases a file: wipeFile resolves a link to its real file, learns the file system's
 * block size, opens the file without following links, overwrites it with noise up to the end of
 * its last block, then deletes it. overwrite does the writing through File, drawing bytes from
 * NoiseSource, and wipeLengthFor sets how far it writes. Any failure after the open is reported
 * once through reportFailure, which reads errno. It must therefore run straight after the failing
 * call.
 */
#include "Wipe.h"

#include "MessageIds.h"
#include "Messages.h"
#include "Paths.h"
#include "File.h"
#include "FileSystem.h"
#include "SecureMemory.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace velmoran {
namespace {

// Each pass rewrites the whole wipe length from offset 0 and is synced before the next one starts.
constexpr int kPasses = 3;
constexpr std::size_t kWriteBlock = 10000;

// splitmix64: fast, and good enough to leave nothing of the old content readable.
class NoiseSource {
public:
    NoiseSource()
    {
        // The seed puts clock ticks in the low bits and XORs a random_device word into the high 32
        // bits.
        const auto now = std::chrono::system_clock::now().time_since_epoch().count();
        state_ = static_cast<std::uint64_t>(now) ^ (static_cast<std::uint64_t>(std::random_device{}()) << 32);
    }
    void fill(std::uint8_t* data, std::size_t size)
    {
        // Each step draws 8 bytes, and the last step copies only what remains: a size of 10 takes
        // 8 bytes, then 2.
        for (std::size_t i = 0; i < size; i += 8) {
            const std::uint64_t v = next();
            std::memcpy(data + i, &v, std::min<std::size_t>(8, size - i));
        }
    }

private:
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint64_t state_;
};

// The length that covers the file and the unused rest of its last block; an empty file
// still has one block.
std::int64_t wipeLengthFor(std::int64_t length, std::int64_t block)
{
    // With a 4096-byte block: 8192 stays 8192; 5000 gives (1 + 1) * 4096 = 8192; 0 gives (0 + 1) *
    // 4096 = 4096.
    if (length > 0 && length % block == 0)
        return length;
    return (length / block + 1) * block;
}

void reportFailure(Services& ui, MessageId id, const std::string& path)
{
    // errno is copied first, because building or showing the message may change it.
    const int err = errno;
    ui.showMessage(id, formatMessage(id, path, std::strerror(err)), kJobMessage);
}

bool overwrite(File& file, std::int64_t wipeLength, Services& ui, const std::string& shownPath)
{
    std::array<std::uint8_t, kWriteBlock> block{};
    NoiseSource noise;
    bool ok = true;
    for (int pass = 0; pass < kPasses && ok; ++pass) {
        // The seek starts every pass at the beginning, and the loop ends at the first pass that
        // fails.
        ok = file.seek(0);
        for (std::int64_t pos = 0; ok && pos < wipeLength;) {
            // Messages are pumped between blocks so the interface still responds during a long
            // wipe.
            ui.pumpMessages();
            const auto n = static_cast<std::size_t>(std::min<std::int64_t>(kWriteBlock, wipeLength - pos));
            noise.fill(block.data(), n);
            ok = file.writeAll(block.data(), n);
            pos += static_cast<std::int64_t>(n);
        }
        ok = ok && file.sync();
    }
    if (!ok)
        reportFailure(ui, msg::kWipeWriteFailed, shownPath);
    // The last block of noise is cleared from the stack before returning.
    secureZero(block.data(), block.size());
    return ok;
}

} // namespace

WipeResult wipeFile(const std::string& path, Services& ui)
{
    WaitCursor wait(ui);

    struct stat linkStat {};
    // lstat does not follow the name, so S_ISLNK tells whether the name itself is a link.
    if (::lstat(path.c_str(), &linkStat) != 0)
        return WipeResult::Untouched;
    const bool isLink = S_ISLNK(linkStat.st_mode);
    std::string realPath = isLink ? realPathOf(path) : path;
    StringWiper wipeRealPath(realPath);
    // An empty result means the link could not be resolved, so nothing is wiped.
    if (realPath.empty())
        return WipeResult::Untouched;

    std::string folder = folderOf(realPath);
    StringWiper wipeFolder(folder);
    struct statvfs vfs {};
    if (::statvfs(folder.c_str(), &vfs) != 0)
        return WipeResult::Untouched;
    // The fragment size f_frsize is preferred, with f_bsize used when it is zero.
    const auto block = static_cast<std::int64_t>(vfs.f_frsize != 0 ? vfs.f_frsize : vfs.f_bsize);
    if (block <= 0)
        return WipeResult::Untouched;

    // O_NOFOLLOW: the name was resolved above, so a link swapped in meanwhile is refused.
    File file(::open(realPath.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!file.isOpen())
        return WipeResult::Untouched;
    struct stat st {};
    // fstat checks the descriptor that was actually opened, so anything but a regular file is left
    // unwritten.
    if (::fstat(file.fd(), &st) != 0 || !S_ISREG(st.st_mode))
        return WipeResult::Untouched;

    if (!overwrite(file, wipeLengthFor(st.st_size, block), ui, path))
        return WipeResult::Failed;
    // close can report a write error that shows up late, so the wipe is not counted as done until
    // it succeeds.
    if (!file.close()) {
        reportFailure(ui, msg::kWipeWriteFailed, path);
        return WipeResult::Failed;
    }
    // The real file is removed first and the link second. If only the link removal fails, the
    // wiped data is already gone.
    if (::unlink(realPath.c_str()) != 0 || (isLink && ::unlink(path.c_str()) != 0)) {
        reportFailure(ui, msg::kWipeDeleteFailed, path);
        return WipeResult::Failed;
    }
    return WipeResult::Wiped;
}

} // namespace velmoran
