#pragma once

#include "File.h"
#include "JobState.h"
#include "SampleLayout.h"

#include <cstddef>
#include <cstdint>

namespace velmoran {

// A carrier's sample runs read and written as one stream of bytes: offset 0 is the first
// byte of the first run, and the bytes between runs are stepped over, never touched.
class SampleRunStream {
public:
    SampleRunStream(File& file, const SampleLayout& layout) : file_(file), layout_(layout) {}

    // Bytes read from stream offset `at`, fewer only at the end of the last run; -1 on an error.
    std::int64_t readAt(std::uint8_t* buffer, std::size_t n, std::int64_t at);
    // Writes `n` bytes at stream offset `at`; they must lie before the end of the last run.
    bool writeAt(const std::uint8_t* buffer, std::size_t n, std::int64_t at);

    std::int64_t length() const { return layout_.totalBytes(); }
    // The file offset of stream offset `at`: the start of the next run at a boundary between
    // two, the end of the last run at the end of the stream.
    std::int64_t fileOffset(std::int64_t at) const;
    // The stream offset of a file offset that fileOffset gave; -1 when it lies in no run.
    std::int64_t streamOffset(std::int64_t offset) const;

private:
    File& file_;
    const SampleLayout& layout_;
};

// The sample runs hiding uses and reading tries first: those the carrier's headers name, or,
// when they were not read, the run from the header size to the end of the file, which is
// `fileSize` bytes long.
SampleLayout hidingLayout(const SampleLayout& samples, std::uint8_t bits, std::int64_t headerSize,
                          std::int64_t fileSize);
SampleLayout hidingLayout(const JobState& state, std::int64_t fileSize);
// Where earlier programs put the frame: every byte from the header size to the end of the file.
SampleLayout fixedOffsetLayout(const JobState& state, std::int64_t fileSize);
// The layout in which readHiddenHeader found the frame.
SampleLayout frameLayout(const JobState& state, std::int64_t fileSize);

} // namespace velmoran
