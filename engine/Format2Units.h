#pragma once

#include "File.h"
#include "SampleUnits.h"
#include "SecureMemory.h"

#include <cstdint>

namespace velmoran::format2 {

// Carrier bytes are visited through one aligned window of this size, in ascending
// order: memory stays the same whatever the carrier's size.
inline constexpr std::size_t kUnitWindowBytes = std::size_t{1} << 20;

// File offsets of units visited in ascending order. The run is kept between calls, so
// only a unit in another run costs a division: the places of a frame come several to a
// picture row.
class UnitOffsets {
public:
    explicit UnitOffsets(const SampleUnits& layout) : layout_(layout), perRun_(layout.unitsPerRun()) {}
    std::int64_t of(std::uint64_t unit)
    {
        if (unit - runFirst_ >= perRun_) {
            const std::uint64_t run = unit / perRun_;
            runFirst_ = run * perRun_;
            runStart_ = layout_.start + static_cast<std::int64_t>(run) * layout_.runStride;
        }
        const std::uint64_t inRun = unit - runFirst_;
        if (layout_.unitsPerGroup == layout_.groupBytes)
            return runStart_ + static_cast<std::int64_t>(inRun);
        if (layout_.unitsPerGroup == 1)
            return runStart_ + static_cast<std::int64_t>(inRun * layout_.groupBytes);
        return runStart_ + static_cast<std::int64_t>((inRun / layout_.unitsPerGroup) * layout_.groupBytes +
                                                     inRun % layout_.unitsPerGroup);
    }

private:
    const SampleUnits& layout_;
    std::uint64_t perRun_;
    std::uint64_t runFirst_ = 0;
    std::int64_t runStart_ = layout_.start;
};

// Reads units in ascending order.
class UnitReader {
public:
    UnitReader(File& file, const SampleUnits& layout);
    // False when the file cannot be read there.
    bool read(std::uint64_t unit, std::uint8_t& value)
    {
        const std::int64_t offset = offsets_.of(unit);
        if (windowStart_ < 0 || offset < windowStart_ || offset >= windowStart_ + windowLength_)
            return load(offset, value);
        value = window_[static_cast<std::size_t>(offset - windowStart_)];
        return true;
    }

private:
    bool load(std::int64_t offset, std::uint8_t& value);

    File& file_;
    UnitOffsets offsets_;
    SecureBuffer window_;
    std::int64_t windowStart_ = -1;
    std::int64_t windowLength_ = 0;
};

// Copies a carrier into a new file in one pass, changing units on the way. Units are
// visited in ascending order; every byte that is not changed is copied as it is. With the
// same file as source and target the units are changed in place, and only the windows
// that hold a visited unit are written back.
class UnitCopier {
public:
    UnitCopier(File& source, File& target, const SampleUnits& layout);
    // The unit's byte in the window, to read and change; nullptr after a failure.
    std::uint8_t* at(std::uint64_t unit)
    {
        const std::int64_t offset = offsets_.of(unit);
        // Most places of a frame lie in the window of the one before.
        if (windowStart_ >= 0 && offset >= windowStart_ && offset - windowStart_ < windowLength_)
            return &window_[static_cast<std::size_t>(offset - windowStart_)];
        return moveTo(offset);
    }
    // Copies the rest of the source; false on a failure.
    bool finish();
    bool readFailed() const { return readFailed_; }
    double fractionDone(std::int64_t total) const
    {
        return total > 0 ? static_cast<double>(windowStart_ < 0 ? 0 : windowStart_) / static_cast<double>(total) : 1;
    }

private:
    bool inPlace() const { return &source_ == &target_; }
    bool flush();
    bool load(std::int64_t start);
    std::uint8_t* moveTo(std::int64_t offset);

    File& source_;
    File& target_;
    UnitOffsets offsets_;
    SecureBuffer window_;
    std::int64_t windowStart_ = -1;
    std::int64_t windowLength_ = 0;
    bool readFailed_ = false;
};

} // namespace velmoran::format2
