#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmoran::steg {

// Where the detectors read samples from: a carrier delivers its samples line by line,
// frames of `channelCount()` interleaved samples. Neighbours are taken within one line
// only: a picture's line is (a piece of) one pixel row, a sound's a run of frames.
class SampleSource {
public:
    virtual ~SampleSource() = default;

    virtual int channelCount() const = 0;
    // The width of one sample: 8 (values 0..255), 16, 24 or 32 (signed values).
    virtual int sampleBits() const = 0;
    // Frames in the whole carrier as its header describes it; the prefixes of the
    // chi-square test are fractions of this count.
    virtual std::uint64_t frameCount() const = 0;
    // Fills `samples` with the next line (channel c of frame i at i * channelCount() + c)
    // and returns its frames: 0 at the end, -1 when the file could not be read.
    virtual std::int64_t readLine(std::vector<std::int32_t>& samples) = 0;
};

} // namespace velmoran::steg
