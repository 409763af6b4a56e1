// The reading side of a sample carrier: check value, frame header, then the unhide job.
// The first three input bytes give the geometry (a sample width, the header size), the
// rest is the carrier file.
#include "FuzzSupport.h"
#include "HeaderReader.h"
#include "UnhideJobs.h"

using namespace velmoran;

namespace {
// The widths a carrier can have, and two it can be given but cannot carry a frame in.
constexpr std::uint8_t kWidths[] = {8, 16, 24, 32, 4, 0};
constexpr std::size_t kGeometryBytes = 3;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kGeometryBytes)
        return 0;
    JobState state;
    state.carrierKind = CarrierKind::Bitmap;
    state.carrierBits = kWidths[data[0] % std::size(kWidths)];
    state.carrierHeaderSize = data[1] | (data[2] << 8);
    state.carrierPath = fuzz::writeInput("carrier.bmp", data + kGeometryBytes, size - kGeometryBytes);
    const auto check = probeCheckValue(state);
    fuzz::require(check.has_value(), "an existing carrier has a check value");
    state.doEncrypt = *check != 42;
    if (readHiddenHeader(state, state.doEncrypt ? fuzz::kPassword : "") != HiddenHeaderOutcome::Done)
        return 0;
    fuzz::requireSafeName(state.dataPath);
    state.dataPath = fuzz::pathFor("restored");
    fuzz::QuietServices ui;
    fuzz::requireUnhideOutcome(unhideFromBinaryCarrier(state, ui), ui, state);
    return 0;
}
