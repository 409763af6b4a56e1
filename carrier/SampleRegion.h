#pragma once

#include "CarrierKind.h"
#include "SampleLayout.h"

#include <optional>
#include <string>

namespace velmoran {

// The sample bytes of an uncompressed 24- or 32-bit picture (the colour bytes of every
// pixel, never row padding or alpha), a PCM wave file (the low byte of every sample)
// or a voice file's first 8-bit or 16-bit PCM block, read from the file's own headers.
// Nothing for other kinds, other sample formats, or headers that do not fit the file.
std::optional<SampleLayout> findSampleLayout(const std::string& path, CarrierKind kind);

} // namespace velmoran
