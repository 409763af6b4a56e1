// Picture reading and the conversion to 24 bits: whatever the picture claims, the file is
// afterwards either a complete 24-bit picture of the same size or exactly what it was.
#include "CarrierAnalysis.h"
#include "DibImage.h"
#include "FuzzSupport.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

using namespace velmoran;

namespace {

constexpr std::int64_t kIdentifyBytes = 100;

std::vector<std::uint8_t> contentOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::writeInput("picture.bmp", data, size);
    DibImage picture;
    picture.LoadDib(path);
    const ConvertResult result = picture.ConvertTo24Bit(path);
    if (result != ConvertResult::Done) {
        const auto after = contentOf(path);
        fuzz::require(after.size() == size && (size == 0 || std::memcmp(after.data(), data, size) == 0),
                      "a refused conversion leaves the file as it was");
        return 0;
    }
    DibImage converted;
    converted.LoadDib(path);
    fuzz::require(converted.isLoaded() && converted.width() == picture.width() &&
                      converted.height() == picture.height(),
                  "the converted picture keeps its size");
    // Identification looks at files of at least 100 bytes; a tiny picture is no carrier.
    CarrierDescriptor d;
    if (fuzz::fileLength(path) >= kIdentifyBytes)
        fuzz::require(analyzeCarrierFile(path, d) == CarrierVerdict::Accepted && d.bitsPerSample == 24,
                      "the converted picture is an accepted 24-bit carrier");
    return 0;
}
