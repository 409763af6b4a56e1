/*
 * Keeps a decoded carrier's units in an unnamed file enciphered under a random per-spool key,
 * counting them on the way, and reads them back a window at a time. fill() gathers the source's
 * batches into full windows of kUnitWindowBytes and enciphers each at its byte offset in the
 * spool. SpooledUnits reads windows at the same offsets and deciphers them with the same call, so
 * both sides line up on window boundaries. open() is meant for use once fill() has returned Done.
 */
#include "Format2UnitSpool.h"

#include "FileSystem.h"
#include "Format2Spool.h"
#include "Format2Usable.h"
#include "SecureMemory.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>

namespace velmoran::format2 {

// The kept units read back a window at a time.
class SpooledUnits : public UnitSource {
public:
    explicit SpooledUnits(UnitSpool& spool) : spool_(spool), window_(kUnitWindowBytes) {}

    bool next(const std::uint8_t*& units, std::size_t& count) override
    {
        // The last window may be short; a count of 0 at the spool's end ends the pass without
        // setting an error.
        count = static_cast<std::size_t>(std::min<std::uint64_t>(window_.size(), spool_.length_ - read_));
        if (count == 0)
            return false;
        if (spool_.file_.readAt(window_.data(), count, static_cast<std::int64_t>(read_)) !=
            static_cast<std::int64_t>(count)) {
            error_ = lastErrorText();
            // A short read with no system error still gets a reason.
            if (error_.empty())
                error_ = "the kept samples ended early";
            return false;
        }
        // Deciphers in place at the same byte offset that fill() enciphered this window at.
        cipherSpool(spool_.key_, window_.data(), count, read_);
        read_ += count;
        units = window_.data();
        return true;
    }
    std::string error() const override { return error_; }

private:
    UnitSpool& spool_;
    SecureBuffer window_;
    std::uint64_t read_ = 0;
    std::string error_;
};

UnitSpool::UnitSpool()
{
    // Each spool draws its own random key.
    randombytes_buf(key_.bytes.data(), key_.bytes.size());
}

UnitSpool::Fill UnitSpool::fill(UnitSource& source, UnitCount& count, const std::string& folder)
{
    file_ = unnamedFile(folder);
    if (!file_.isOpen())
        return Fill::SpoolFailed;
    // The counts start from zero, so a repeated fill() does not add to earlier totals.
    count = UnitCount{};
    // The decoder's batches gathered into whole windows, so that each is enciphered from
    // the start of a ChaCha20 block.
    SecureBuffer window(kUnitWindowBytes);
    std::size_t held = 0;
    const auto write = [&] {
        cipherSpool(key_, window.data(), held, length_);
        if (!file_.writeAll(window.data(), held))
            return false;
        length_ += held;
        held = 0;
        return true;
    };
    const std::uint8_t* batch = nullptr;
    std::size_t length = 0;
    while (source.next(batch, length)) {
        count.units += length;
        count.usable += countUsable(batch, length);
        while (length > 0) {
            const std::size_t take = std::min(length, window.size() - held);
            std::memcpy(window.data() + held, batch, take);
            held += take;
            batch += take;
            length -= take;
            // Only full windows are written inside the loop, so each write starts at a multiple of
            // the window size.
            if (held == window.size() && !write())
                return Fill::SpoolFailed;
        }
    }
    if (source.failed())
        return Fill::ReadFailed;
    // The final partial window is written last; an empty tail needs no write.
    return held == 0 || write() ? Fill::Done : Fill::SpoolFailed;
}

std::unique_ptr<UnitSource> UnitSpool::open()
{
    return std::make_unique<SpooledUnits>(*this);
}

} // namespace velmoran::format2
