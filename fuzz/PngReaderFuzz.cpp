// PNG reading and rewriting: whatever the file holds, the rewrite either refuses it with a
// reason or writes a picture whose carrying samples read back in the same number.
#include "FuzzSupport.h"
#include "PngCarrier.h"

#include <cstdio>
#include <memory>
#include <vector>

using namespace velmoran;

namespace {

class AllOnes : public LowBitSupply {
public:
    std::size_t take(std::uint8_t* bits, std::size_t count) override
    {
        for (std::size_t k = 0; k < count; ++k)
            bits[k] = 1;
        return count;
    }
};

struct Close {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::writeInput("picture.png", data, size);
    const std::string out = fuzz::pathFor("rewritten.png");
    bool done = false;
    PngGeometry geometry;
    {
        std::unique_ptr<std::FILE, Close> file(std::fopen(out.c_str(), "w+b"));
        PngRewriter rewriter;
        AllOnes ones;
        done = rewriter.open(path, file.get());
        while (done && !rewriter.atEnd())
            done = rewriter.rewriteNext(ones);
        done = done && rewriter.finish();
        fuzz::require(done == rewriter.error().empty(), "a refusal gives its reason");
        geometry = rewriter.geometry();
    }
    if (!done)
        return 0;
    PngSampleReader reader;
    fuzz::require(reader.open(out), "the rewritten picture opens");
    std::vector<std::int32_t> samples(4096);
    std::uint64_t count = 0;
    for (std::size_t got; (got = reader.read(samples.data(), samples.size())) > 0;) {
        for (std::size_t k = 0; k < got; ++k)
            fuzz::require((samples[k] & 1) == 1, "every carrying sample took its bit");
        count += got;
    }
    fuzz::require(reader.error().empty() && count == geometry.carryingSamples(), "every sample reads back");
    return 0;
}
