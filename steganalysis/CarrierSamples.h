#pragma once

#include "CarrierAnalysis.h"
#include "SampleSource.h"

#include <memory>
#include <string>
#include <vector>

namespace velmoran::steg {

// What the samples of a carrier are, for the detectors: a 24- or 32-bit picture gives its
// blue, green and red channels row by row (alpha is left out), a wave file its channels
// as the format chunk names them, a voice file and a carrier of given geometry one
// channel from the sample start the carrier analysis found.
struct SampleLayout {
    std::vector<std::string> channelNames;
    int sampleBits = 0;         // 8 (unsigned) or 16, 24, 32 (signed, little endian)
    int bytesPerFrame = 0;      // every sample of one frame, unused ones (alpha) included
    std::int64_t start = 0;     // offset of the first frame
    std::int64_t frames = 0;    // frames the file holds
    std::int64_t rowFrames = 0; // pictures: frames per row; 0 for a sound
    std::int64_t rowBytes = 0;  // pictures: stored bytes per row, padding included
    bool topDown = false;       // pictures: the first stored row is the top one
};

enum class LayoutResult { Done, OpenFailed, NoSamples };

// Works out the layout of the carrier at `path` that analyzeCarrierFile described. A
// picture with a colour table, a text, a sound that claims more than 32 channels and a
// file that is too short have no samples to judge.
LayoutResult describeSamples(const std::string& path, const CarrierDescriptor& carrier, SampleLayout& layout);

// A source over the samples of the file at `path` as `layout` describes them; null when
// the file cannot be opened.
std::unique_ptr<SampleSource> openSamples(const std::string& path, const SampleLayout& layout);

} // namespace velmoran::steg
