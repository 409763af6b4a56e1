#pragma once

#include "SampleLayout.h"

#include <cstdint>

namespace velmoran {

class File;

// Where the samples of a picture or sound file lie, read from the file's own headers: the
// bitmap's pixel rows, the wave file's "data" chunk, the voice file's sound-data blocks.

enum class SampleSearch {
    Found,      // layout holds the runs and the sample width
    NotFound,   // the headers point outside the file, or no sample data is there
    NoWidth,    // samples found, but their width is none the embedding can use (or none is stated)
    ReadFailed, // the file could not be read
};

struct SampleRanges {
    SampleSearch result = SampleSearch::NotFound;
    SampleLayout layout; // the runs, unclipped; layout.bits the width the file states
    std::int64_t rowPixels = 0; // a picture's pixels per row; 0 for a sound
    // Whether the samples are plain integers (an uncompressed picture, PCM sound), so that a
    // sample moved by one stays a sample one step away.
    bool integerSamples = false;
};

// The pixel rows of a BMP with its 14-byte file header: from the pixel-data offset over
// |height| rows of whole 32-bit words. Works for the 12-byte core header and every info
// header of 40 bytes or more.
SampleRanges bitmapSampleRanges(File& file, std::int64_t fileSize);

// The payload of the "data" chunk of a RIFF/WAVE file, whatever chunks come before or after
// it, with the width from its "fmt " chunk.
SampleRanges waveSampleRanges(File& file, std::int64_t fileSize);

// The samples of a Creative voice file's sound-data blocks (new sound data, sound data and
// their continuations) of plain PCM in the width of the first one; the blocks' own headers,
// and every other block, are left out.
SampleRanges voiceSampleRanges(File& file, std::int64_t fileSize);

// Moves the start of the layout to `from` where its runs begin earlier, dropping what lies
// before. With `sampleBytes` above 1 the new start is moved on to the next sample boundary
// of its run, so that every sample keeps its least significant byte first.
void startNoEarlierThan(SampleLayout& layout, std::int64_t from, std::int64_t sampleBytes);

} // namespace velmoran
