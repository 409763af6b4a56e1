#pragma once

#include "File.h"
#include "SampleLayout.h"
#include "SecureMemory.h"

#include <cstdint>

namespace velmoran::format2 {

// Carrier bytes are visited through one aligned window of this size, in ascending
// order: memory stays the same whatever the carrier's size.
inline constexpr std::size_t kUnitWindowBytes = std::size_t{1} << 20;

// Reads units in ascending order.
class UnitReader {
public:
    UnitReader(File& file, const SampleLayout& layout);
    // False when the file cannot be read there.
    bool read(std::uint64_t unit, std::uint8_t& value);

private:
    File& file_;
    const SampleLayout& layout_;
    SecureBuffer window_;
    std::int64_t windowStart_ = -1;
    std::int64_t windowLength_ = 0;
};

// Copies a carrier into a new file in one pass, changing units on the way. Units are
// visited in ascending order; every byte that is not changed is copied as it is.
class UnitCopier {
public:
    UnitCopier(File& source, File& target, const SampleLayout& layout);
    // The unit's byte in the window, to read and change; nullptr after a failure.
    std::uint8_t* at(std::uint64_t unit);
    // Copies the rest of the source; false on a failure.
    bool finish();
    bool readFailed() const { return readFailed_; }
    double fractionDone(std::int64_t total) const
    {
        return total > 0 ? static_cast<double>(windowStart_ < 0 ? 0 : windowStart_) / static_cast<double>(total) : 1;
    }

private:
    bool flush();
    bool load(std::int64_t start);

    File& source_;
    File& target_;
    const SampleLayout& layout_;
    SecureBuffer window_;
    std::int64_t windowStart_ = -1;
    std::int64_t windowLength_ = 0;
    bool readFailed_ = false;
};

} // namespace velmoran::format2
