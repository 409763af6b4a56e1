/*
 * Sizes both sides of a hide. measurePayload runs the data file through the chunk compression the
 * jobs use, which gives the exact frame length. carrierCapacity turns the carrier fields of a
 * JobState into the number of frame bytes the carrier can hold.
 */
#include "Capacity.h"

#include "ChunkCodec.h"
#include "File.h"
#include "FormatConstants.h"
#include "MessageIds.h"
#include "Messages.h"
#include "SampleStream.h"
#include "SampleWidths.h"
#include "SecureMemory.h"

#include <string>

namespace velmoran {

std::optional<PayloadMeasure> measurePayload(const std::string& dataPath, std::string_view recordedName,
                                             Services& ui)
{
    File data = File::openForReading(dataPath);
    if (!data.isOpen())
        return std::nullopt;
    SecureBuffer chunk(kChunkSize);
    SecureBuffer block(kBlockBufferSize);
    Deflater deflater;
    PayloadMeasure measure;
    // The fixed part of the frame: one leading byte, the recorded name with its terminator, and
    // the size field.
    measure.frameLength = static_cast<std::int64_t>(1 + recordedName.size() + 1 + kSizeFieldBytes);
    for (;;) {
        ui.pumpMessages();
        const std::int64_t got = data.read(chunk.data(), kChunkSize);
        if (got < 0)
            return std::nullopt;
        const std::int64_t compressed =
            deflater.compress(chunk.data(), static_cast<std::size_t>(got), block.data(), kBlockBufferSize);
        if (compressed < 0)
            return std::nullopt;
        measure.compressedSize += compressed;
        measure.frameLength += static_cast<std::int64_t>(kBlockLengthBytes) + compressed;
        // Only a short read ends the loop. A file of exactly two chunks therefore reads a third,
        // empty chunk, which still adds a block.
        if (static_cast<std::size_t>(got) < kChunkSize)
            return measure;
    }
}

std::int64_t carrierCapacity(const JobState& state)
{
    // A PNG or FLAC carrier's size counts its carrying samples, one frame bit each.
    if (isEncodedCarrier(state.carrierKind))
        return state.carrierSize / 8;
    // Only the samples that hiding will use count: those the carrier's headers name.
    if (state.carrierKind != CarrierKind::Text && state.carrierSamples.known()) {
        if (!isSampleWidth(state.carrierSamples.bits))
            return 0;
        // Each frame byte takes eight samples of bits/8 bytes each, which is `bits` bytes: 1600
        // bytes of 16-bit samples hold 100 frame bytes.
        return state.carrierSamples.totalBytes() / state.carrierSamples.bits;
    }
    const std::int64_t room = state.carrierSize - state.carrierHeaderSize;
    if (room <= 0)
        return 0;
    if (state.carrierKind == CarrierKind::Text)
        return room;
    if (!isSampleWidth(state.carrierBits))
        return 0;
    return room / state.carrierBits;
}

} // namespace velmoran
