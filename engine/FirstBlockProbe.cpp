#include "FirstBlockProbe.h"

#include "ByteOrder.h"
#include "ChunkCodec.h"
#include "Cipher.h"
#include "FormatConstants.h"
#include "FrameReader.h"
#include "SampleWidths.h"
#include "SecureMemory.h"

#include <memory>

namespace velmoran {

bool firstBlockInflates(const JobState& state)
{
    File file = File::openForReading(state.carrierPath);
    if (!file.isOpen())
        return false;
    std::unique_ptr<LineReader> lines;
    std::unique_ptr<FrameSource> source;
    if (state.carrierKind == CarrierKind::EncryptedFile) {
        source = std::make_unique<RawSource>(file, state.dataOffset);
    } else if (state.carrierKind == CarrierKind::Text) {
        lines = std::make_unique<LineReader>(file);
        lines->seek(state.dataOffset);
        source = std::make_unique<TextSource>(*lines);
    } else {
        if (!isSampleWidth(state.carrierBits))
            return false;
        source = std::make_unique<SampleSource>(file, state.dataOffset, state.carrierBits);
    }

    CipherState cipher = state.cipher;
    SecureBuffer block(kBlockBufferSize);
    SecureBuffer output(kBlockBufferSize);
    std::uint8_t lengthBytes[kBlockLengthBytes];
    bool inflates = false;
    if (source->take(lengthBytes, kBlockLengthBytes)) {
        cryptBytes(cipher, lengthBytes, kBlockLengthBytes);
        const std::size_t length = readLe16(lengthBytes);
        if (length <= kBlockBufferSize && source->take(block.data(), length)) {
            cryptBytes(cipher, block.data(), kBlockBufferSize);
            Inflater inflater;
            inflates = inflater.decompress(block.data(), length, output.data(), kBlockBufferSize) >= 0;
        }
    }
    secureZero(&cipher, sizeof cipher);
    return inflates;
}

} // namespace velmoran
