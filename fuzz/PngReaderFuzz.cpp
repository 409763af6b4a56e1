// PNG reading and rewriting: whatever the file holds, the rewrite either refuses it with a
// reason or writes a picture whose carrying samples read back in the same number.
#include "PngCarrier.h"
#include "RewriteCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velmoran::fuzz::requireRewriteReadsBack<velmoran::PngRewriter, velmoran::PngSampleReader>("picture.png", data,
                                                                                              size);
    return 0;
}
