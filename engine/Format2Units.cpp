#include "Format2Units.h"

namespace velmoran::format2 {
namespace {

std::int64_t windowOf(std::int64_t offset)
{
    return offset - offset % static_cast<std::int64_t>(kUnitWindowBytes);
}

} // namespace

UnitReader::UnitReader(File& file, const SampleUnits& layout)
    : file_(file), offsets_(layout), window_(kUnitWindowBytes)
{
}

bool UnitReader::load(std::int64_t offset, std::uint8_t& value)
{
    windowStart_ = windowOf(offset);
    windowLength_ = file_.readAt(window_.data(), kUnitWindowBytes, windowStart_);
    if (windowLength_ <= offset - windowStart_)
        return false;
    value = window_[static_cast<std::size_t>(offset - windowStart_)];
    return true;
}

UnitCopier::UnitCopier(File& source, File& target, const SampleUnits& layout)
    : source_(source), target_(target), offsets_(layout), window_(kUnitWindowBytes)
{
}

bool UnitCopier::flush()
{
    return windowStart_ < 0 || target_.writeAt(window_.data(), static_cast<std::size_t>(windowLength_), windowStart_);
}

bool UnitCopier::load(std::int64_t start)
{
    windowStart_ = start;
    windowLength_ = source_.readAt(window_.data(), kUnitWindowBytes, start);
    if (windowLength_ < 0) {
        readFailed_ = true;
        return false;
    }
    return true;
}

std::uint8_t* UnitCopier::moveTo(std::int64_t offset)
{
    const std::int64_t wanted = windowOf(offset);
    if (wanted != windowStart_) {
        // Windows between the current one and the wanted one pass through unchanged; in
        // place they stay as they are.
        std::int64_t next = windowStart_ < 0 ? 0 : windowStart_ + static_cast<std::int64_t>(kUnitWindowBytes);
        if (!flush())
            return nullptr;
        if (inPlace())
            next = wanted;
        for (; next < wanted; next += static_cast<std::int64_t>(kUnitWindowBytes))
            if (!load(next) || !flush())
                return nullptr;
        if (!load(wanted))
            return nullptr;
    }
    if (offset - windowStart_ >= windowLength_) {
        readFailed_ = true;
        return nullptr;
    }
    return &window_[static_cast<std::size_t>(offset - windowStart_)];
}

bool UnitCopier::finish()
{
    std::int64_t next = windowStart_ < 0 ? 0 : windowStart_ + static_cast<std::int64_t>(kUnitWindowBytes);
    if (!flush())
        return false;
    if (inPlace())
        return true;
    for (;; next += static_cast<std::int64_t>(kUnitWindowBytes)) {
        if (!load(next))
            return false;
        if (windowLength_ == 0)
            return true;
        if (!flush())
            return false;
    }
}

} // namespace velmoran::format2
