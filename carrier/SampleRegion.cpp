/*
 * Turns the sample ranges that a carrier file's headers name into SampleUnits, the bytes that can
 * carry data. findSampleUnits opens the file and lets the range reader for its kind find the
 * samples. It rejects results that were not found, are not plain integers, are empty or are not a
 * whole number of bytes wide. Bitmaps then go to pictureUnits and sounds to soundUnits.
 */
#include "SampleRegion.h"

#include "DibFormat.h"
#include "File.h"
#include "SampleRanges.h"

namespace velmoran {
namespace {

constexpr unsigned kColourBytes = 3; // blue, green, red; a fourth byte is alpha

std::optional<SampleUnits> pictureUnits(const SampleRanges& ranges)
{
    const unsigned bits = ranges.layout.bits;
    if (bits != 24 && bits != 32)
        return std::nullopt;
    // A bitmap layout is one span over all its rows, built from this same row stride, so the
    // division below gives the row count exactly.
    const SampleSpan& rows = ranges.layout.spans[0];
    SampleUnits units;
    units.start = rows.begin;
    units.runStride = static_cast<std::int64_t>(dib::rowStride(static_cast<std::uint64_t>(ranges.rowPixels), bits));
    units.runs = static_cast<std::uint64_t>(rows.length() / units.runStride);
    units.groupsPerRun = static_cast<std::uint64_t>(ranges.rowPixels);
    units.groupBytes = bits / 8;
    // Three units per 3- or 4-byte pixel group, so the fourth byte of a 32-bit pixel is skipped.
    units.unitsPerGroup = kColourBytes;
    return units;
}

// A sound's units are the low bytes of the samples of its first run: little-endian samples
// start with it. Later runs (a voice file's further blocks) stay as they are.
std::optional<SampleUnits> soundUnits(const SampleRanges& ranges)
{
    const SampleSpan& run = ranges.layout.spans[0];
    SampleUnits units;
    units.start = run.begin;
    units.groupBytes = ranges.layout.bits / 8;
    units.unitsPerGroup = 1;
    units.runs = 1;
    units.runStride = run.length();
    units.groupsPerRun = static_cast<std::uint64_t>(run.length()) / units.groupBytes;
    // A first run shorter than one sample leaves nothing to carry.
    if (units.groupsPerRun == 0)
        return std::nullopt;
    return units;
}

} // namespace

std::optional<SampleUnits> findSampleUnits(const std::string& path, CarrierKind kind)
{
    File file = File::openForReading(path);
    if (!file.isOpen())
        return std::nullopt;
    const std::int64_t size = file.size();
    if (size < 0)
        return std::nullopt;
    SampleRanges ranges;
    switch (kind) {
    case CarrierKind::Bitmap:
        ranges = bitmapSampleRanges(file, size);
        break;
    case CarrierKind::Wav:
        ranges = waveSampleRanges(file, size);
        break;
    case CarrierKind::Voc:
        ranges = voiceSampleRanges(file, size);
        break;
    default:
        return std::nullopt;
    }
    if (ranges.result != SampleSearch::Found || !ranges.integerSamples || ranges.layout.count == 0 ||
        ranges.layout.bits % 8 != 0)
        return std::nullopt;
    return kind == CarrierKind::Bitmap ? pictureUnits(ranges) : soundUnits(ranges);
}

} // namespace velmoran
