// Carrier identification: the text test, the line scan and the analysis of a file whose
// name (chosen by the first input byte) says picture, sound or text.
#include "CarrierAnalysis.h"
#include "FuzzSupport.h"
#include "TextCarrier.h"

#include <algorithm>
#include <iterator>

using namespace velmoran;

namespace {
constexpr const char* kNames[] = {"carrier.bmp", "carrier.wav", "carrier.voc", "carrier.dib", "carrier.txt"};
// The line scan's window: no line it measures can be longer.
constexpr std::int64_t kLongestMeasurableLine = 238;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::string path = fuzz::writeInput(kNames[data[0] % std::size(kNames)], data + 1, size - 1);
    const std::uint8_t* text = data + 1;
    const std::size_t textSize = size - 1;

    const TextLineScan scan = scanTextLines(path);
    std::int64_t lineEnds = 0;
    for (std::size_t i = 0; i + 1 < textSize; ++i)
        lineEnds += text[i] == '\r' && text[i + 1] == '\n';
    fuzz::require(scan.lineCount >= 0 && scan.lineCount <= std::max<std::int64_t>(0, lineEnds - 1),
                  "every counted line has its own line end");
    fuzz::require(scan.longestLine >= -1 && scan.longestLine <= kLongestMeasurableLine, "lines fit the window");

    const bool isText = isTextFile(path);
    CarrierDescriptor d;
    const CarrierVerdict verdict = analyzeCarrierFile(path, d);
    if (verdict != CarrierVerdict::Accepted)
        return 0;
    if (d.kind == CarrierKind::Text) {
        fuzz::require(isText && d.size == scan.lineCount && d.bitsPerSample == 0, "a text carrier is measured");
        return 0;
    }
    fuzz::require(!isText || textSize < 100, "a text passes the text test first");
    const int bits = d.bitsPerSample;
    fuzz::require(bits == 8 || bits == 16 || bits == 24 || bits == 32, "an accepted sample width can carry");
    fuzz::require(d.headerSize >= 0 && d.size == static_cast<std::int64_t>(textSize), "geometry of the file");
    return 0;
}
