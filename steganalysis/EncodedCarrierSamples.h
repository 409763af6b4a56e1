#pragma once

#include "CarrierKind.h"
#include "SampleSource.h"

#include <memory>
#include <string>
#include <vector>

namespace velmoran::steg {

// The detectors' view of a PNG picture or a FLAC sound: the carrying samples as the
// carrier decodes them, a picture row by row (its colour channels, never alpha), a sound
// in runs of frames. Null when the file cannot be decoded or cannot carry; `channelNames`
// then stays empty.
std::unique_ptr<SampleSource> openEncodedSamples(const std::string& path, CarrierKind kind,
                                                 std::vector<std::string>& channelNames);

} // namespace velmoran::steg
