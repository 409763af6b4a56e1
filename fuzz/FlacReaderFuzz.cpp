// FLAC reading and rewriting: whatever the file holds, the rewrite either refuses it with a
// reason or writes a stream whose samples read back in the same number, checksum intact.
#include "FlacCarrier.h"
#include "RewriteCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velmoran::fuzz::requireRewriteReadsBack<velmoran::FlacRewriter, velmoran::FlacSampleReader>("sound.flac", data,
                                                                                                size);
    return 0;
}
