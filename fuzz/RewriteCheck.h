#pragma once

#include "FuzzSupport.h"
#include "SampleStream.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace velmoran::fuzz {

// A supply that sets the lowest bit of every carrying sample.
class AllOnes : public LowBitSupply {
public:
    std::size_t take(std::uint8_t* bits, std::size_t count) override
    {
        for (std::size_t k = 0; k < count; ++k)
            bits[k] = 1;
        return count;
    }
};

// Rewrites the input, stored as `name`, with every carrying bit set: the rewrite either
// refuses it with a reason or writes a carrier whose carrying samples all read back, in the
// number its header promised, each with its bit set. The reader checks whatever the format
// itself checks on the way (a sound's checksum, a picture's chunk check values).
template <typename Rewriter, typename Reader>
void requireRewriteReadsBack(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    struct Close {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    const std::string path = writeInput(name, data, size);
    const std::string out = pathFor("rewritten-" + name);
    bool done = false;
    std::uint64_t expected = 0;
    {
        std::unique_ptr<std::FILE, Close> file(std::fopen(out.c_str(), "w+b"));
        Rewriter rewriter;
        AllOnes ones;
        done = rewriter.open(path, file.get());
        while (done && !rewriter.atEnd())
            done = rewriter.rewriteNext(ones);
        done = done && rewriter.finish();
        require(done == rewriter.error().empty(), "a refusal gives its reason");
        expected = rewriter.geometry().carryingSamples();
    }
    if (!done)
        return;
    Reader reader;
    require(reader.open(out), "the rewritten carrier opens");
    std::vector<std::int32_t> samples(4096);
    std::uint64_t count = 0;
    for (std::size_t got; (got = reader.read(samples.data(), samples.size())) > 0;) {
        for (std::size_t k = 0; k < got; ++k)
            require((samples[k] & 1) != 0, "every carrying sample took its bit");
        count += got;
    }
    require(reader.error().empty() && count == expected, "every carrying sample reads back");
}

} // namespace velmoran::fuzz
