// The detectability check on hostile carriers: the first input byte picks the kind and the
// sample width, the rest is the file. The check must end with a status, never read past
// what the file holds, and draw a lowest-bit picture no larger than asked for.
#include "Detectability.h"
#include "FuzzSupport.h"

using namespace velmoran;

namespace {
constexpr CarrierKind kKinds[] = {CarrierKind::Bitmap, CarrierKind::Wav, CarrierKind::Voc, CarrierKind::Unsupported,
                                  CarrierKind::Text};
constexpr int kWidths[] = {8, 16, 24, 32, 4, 0};
constexpr std::int64_t kHeader = 48;
constexpr int kPictureSide = 64;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const CarrierKind kind = kKinds[data[0] % std::size(kKinds)];
    const int bits = kWidths[(data[0] / std::size(kKinds)) % std::size(kWidths)];
    const std::string path = fuzz::writeInput("carrier.bin", data + 1, size - 1);
    const DetectabilityReport report = measureDetectability(path, kind, bits, kHeader);
    if (report.measured()) {
        for (const ChannelReport& c : report.channels)
            fuzz::require(c.samples <= size, "no channel holds more samples than the file has bytes");
        fuzz::require(!detectabilityLine(report).empty(), "a measured carrier has a verdict line");
    }
    const LsbPicture picture = lsbPlanePicture(path, kind, bits, kHeader, 1, kPictureSide);
    fuzz::require(picture.width <= kPictureSide && picture.height <= kPictureSide, "the picture keeps its size");
    fuzz::require(picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height,
                  "one byte per pixel");
    return 0;
}
