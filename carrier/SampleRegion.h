#pragma once

#include "CarrierKind.h"
#include "SampleUnits.h"

#include <optional>
#include <string>

namespace velmoran {

// The units of an uncompressed 24- or 32-bit picture (the colour bytes of every pixel,
// never row padding or alpha), a PCM wave file (the low byte of every sample) or a voice
// file's first PCM run, within the sample ranges the file's own headers name. Nothing for
// other kinds, other sample formats, or headers that do not fit the file.
std::optional<SampleUnits> findSampleUnits(const std::string& path, CarrierKind kind);

} // namespace velmoran
