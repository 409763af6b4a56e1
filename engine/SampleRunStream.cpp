/*
 * Treats the runs of a sample layout as one stream of offsets, and chooses which layout hiding and
 * reading use. readAt and writeAt walk the spans in order, tracking the stream offset where each
 * run starts, and split one request across runs. fileOffset and streamOffset convert single
 * offsets between the two spaces. The layout helpers pick either the carrier's own runs or one
 * span from the header size to the end of the file.
 */
#include "SampleRunStream.h"

#include <algorithm>

namespace velmoran {

std::int64_t SampleRunStream::readAt(std::uint8_t* buffer, std::size_t n, std::int64_t at)
{
    std::size_t done = 0;
    std::int64_t runStart = 0; // stream offset of the current run
    // Runs that end before the requested offset are passed over by advancing runStart alone.
    for (std::size_t k = 0; k < layout_.count && done < n; ++k) {
        const SampleSpan& span = layout_.spans[k];
        const std::int64_t runEnd = runStart + span.length();
        const std::int64_t from = at + static_cast<std::int64_t>(done);
        if (from < runEnd) {
            // Take spans [100,150) and [200,260), with at=40 and n=30. The first run yields 10
            // bytes from file offset 140. The second starts at stream offset 50 and yields 20 from
            // 200.
            const std::int64_t inRun = from - runStart;
            const std::size_t want = std::min(n - done, static_cast<std::size_t>(runEnd - from));
            const std::int64_t got = file_.readAt(buffer + done, want, span.begin + inRun);
            // A read error discards any bytes already copied.
            if (got < 0)
                return -1;
            done += static_cast<std::size_t>(got);
            // The file ended inside a run.
            if (static_cast<std::size_t>(got) < want)
                break;
        }
        runStart = runEnd;
    }
    // The count falls short of n when the request passes the last run or the file ends early.
    return static_cast<std::int64_t>(done);
}

bool SampleRunStream::writeAt(const std::uint8_t* buffer, std::size_t n, std::int64_t at)
{
    std::size_t done = 0;
    std::int64_t runStart = 0;
    for (std::size_t k = 0; k < layout_.count && done < n; ++k) {
        const SampleSpan& span = layout_.spans[k];
        const std::int64_t runEnd = runStart + span.length();
        const std::int64_t from = at + static_cast<std::int64_t>(done);
        if (from < runEnd) {
            const std::size_t want = std::min(n - done, static_cast<std::size_t>(runEnd - from));
            if (!file_.writeAt(buffer + done, want, span.begin + (from - runStart)))
                return false;
            // A true writeAt is taken to mean the whole part was written.
            done += want;
        }
        runStart = runEnd;
    }
    // The result is false when the runs end before all n bytes are placed.
    return done == n;
}

std::int64_t SampleRunStream::fileOffset(std::int64_t at) const
{
    std::int64_t runStart = 0;
    for (std::size_t k = 0; k < layout_.count; ++k) {
        const SampleSpan& span = layout_.spans[k];
        // An offset on a run's end fails this test, so it maps to the start of the next run.
        if (at < runStart + span.length())
            return span.begin + (at - runStart);
        runStart += span.length();
    }
    // Offsets past the stream give the end of the last run, or 0 when there are no runs.
    return layout_.count == 0 ? 0 : layout_.spans[layout_.count - 1].end;
}

std::int64_t SampleRunStream::streamOffset(std::int64_t offset) const
{
    std::int64_t runStart = 0;
    for (std::size_t k = 0; k < layout_.count; ++k) {
        const SampleSpan& span = layout_.spans[k];
        if (offset >= span.begin && offset < span.end)
            return runStart + (offset - span.begin);
        runStart += span.length();
        // The end of the last run maps to the stream length, matching fileOffset.
        if (k + 1 == layout_.count && offset == span.end)
            return runStart;
    }
    return -1;
}

SampleLayout hidingLayout(const SampleLayout& samples, std::uint8_t bits, std::int64_t headerSize,
                          std::int64_t fileSize)
{
    // The carrier's own runs win whenever they were read.
    if (samples.known())
        return samples;
    return singleSpan(bits, headerSize, fileSize);
}

SampleLayout hidingLayout(const JobState& state, std::int64_t fileSize)
{
    return hidingLayout(state.carrierSamples, state.carrierBits, state.carrierHeaderSize, fileSize);
}

SampleLayout fixedOffsetLayout(const JobState& state, std::int64_t fileSize)
{
    return singleSpan(state.carrierBits, state.carrierHeaderSize, fileSize);
}

SampleLayout frameLayout(const JobState& state, std::int64_t fileSize)
{
    // readHiddenHeader sets frameAtFixedOffset when the frame was found in the fixed layout.
    return state.frameAtFixedOffset ? fixedOffsetLayout(state, fileSize) : hidingLayout(state, fileSize);
}

} // namespace velmoran
