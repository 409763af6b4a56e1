#include "TextCarrier.h"

#include "File.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace velmoran {
namespace {

constexpr std::size_t kTextTestBytes = 500;
constexpr std::size_t kTextWindow = 240;
// The scan reads this much at a time and moves its 240-byte window through it.
constexpr std::size_t kScanBuffer = 64 * 1024;

constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kLf = 10;
constexpr std::uint8_t kFormFeed = 12;
constexpr std::uint8_t kCr = 13;
constexpr std::uint8_t kEndOfFileMark = 26;
constexpr std::uint8_t kFirstPrintable = 32;

bool isTextByte(std::uint8_t b)
{
    return b >= kFirstPrintable || b == kTab || b == kLf || b == kFormFeed || b == kCr || b == kEndOfFileMark;
}

// Index of the CR of the first CR LF pair in `window`, or -1 when there is none before
// the first zero byte.
std::int64_t findLineEnd(const std::uint8_t* window, std::size_t size)
{
    for (std::size_t i = 0; i + 1 < size; ++i) {
        if (window[i] == 0)
            return -1;
        if (window[i] == kCr && window[i + 1] == kLf)
            return static_cast<std::int64_t>(i);
    }
    return -1;
}

} // namespace

bool isTextFile(const std::string& path)
{
    File file = File::openForReading(path);
    if (!file.isOpen())
        return false;
    std::array<std::uint8_t, kTextTestBytes> head{};
    const std::int64_t got = file.read(head.data(), head.size());
    if (got < 0)
        return false;
    const auto n = static_cast<std::size_t>(got);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t b = head[i];
        if (!isTextByte(b))
            return false;
        if (b == kCr && i + 1 < n && head[i + 1] != kLf)
            return false;
        if (b == kLf && i > 0 && head[i - 1] != kCr)
            return false;
    }
    return true;
}

TextLineScan scanTextLines(const std::string& path)
{
    TextLineScan scan;
    File file = File::openForReading(path);
    if (!file.isOpen())
        return scan;

    // buffer[0 .. held) holds the file's bytes from bufferStart on; the window starts at
    // `offset`, which never lies before bufferStart.
    const auto buffer = std::make_unique<std::uint8_t[]>(kScanBuffer);
    std::int64_t bufferStart = 0;
    std::size_t held = 0;
    bool atEnd = false;
    std::int64_t offset = 0;
    for (;;) {
        auto rel = static_cast<std::size_t>(offset - bufferStart);
        if (rel + kTextWindow > held && !atEnd) {
            std::memmove(buffer.get(), buffer.get() + rel, held - rel);
            held -= rel;
            bufferStart = offset;
            rel = 0;
            const std::int64_t got = file.read(buffer.get() + held, kScanBuffer - held);
            if (got < 0)
                break;
            held += static_cast<std::size_t>(got);
            atEnd = held < kScanBuffer;
        }
        const std::size_t windowSize = std::min(kTextWindow, held - rel);
        if (windowSize == 0)
            break;
        const std::int64_t k = findLineEnd(buffer.get() + rel, windowSize);
        if (k < 0) {
            // A zero byte, or a full window without a line end with more of the file behind
            // it (a line longer than the window), ends the scan before the last line.
            const bool moreBehind = windowSize == kTextWindow && (!atEnd || rel + windowSize < held);
            if (moreBehind || std::memchr(buffer.get() + rel, 0, windowSize) != nullptr)
                scan.endsAtLine = offset == 0 ? 1 : scan.lineCount + 2;
            break;
        }
        if (offset != 0)
            ++scan.lineCount;
        offset += k + 1;
        scan.longestLine = std::max(scan.longestLine, k - 1);
    }
    return scan;
}

} // namespace velmoran
