/*
 * Opens a hide job's data file and writes the frame that carries it to a sink. The frame is a
 * check byte, the enciphered name with a terminating zero, the masked size field, then compressed
 * blocks, each after an enciphered two-byte length. writeFrame keys the cipher once, and its
 * keystream advances through the fields in that order, so a reader must decipher the same amounts
 * in the same order. writeFrame reads exactly the length openDataFile recorded, so openDataFile
 * must succeed first.
 */
#include "FrameWriter.h"

#include "ByteOrder.h"
#include "ChunkCodec.h"
#include "Cipher.h"
#include "FileSystem.h"
#include "Messages.h"
#include "MessageIds.h"

#include <cerrno>
#include <algorithm>
#include <vector>

namespace velmoran {

bool openDataFile(const std::string& path, std::int64_t expectedSize, MessageId openFailedMessage, Services& ui,
                  DataFile& out)
{
    out.file = File::openForReading(path);
    // A file that did not open gets -1, so one test covers both failures, and errno still holds
    // the cause for the message.
    const std::int64_t length = out.file.isOpen() ? out.file.size() : -1;
    if (length < 0) {
        showFileMessage(ui, openFailedMessage, FileAction::Open, path, errno);
        return false;
    }
    // Only non-negative lengths reach this test, so the unsigned cast keeps the value.
    if (static_cast<std::uint64_t>(length) > kMaxDataFileSize) {
        showMessage(ui, msg::kDataFileTooLarge);
        return false;
    }
    // Any change from the length checked on the pages is refused, whether the file grew or shrank.
    if (length != expectedSize) {
        showMessage(ui, msg::kDataFileChanged);
        return false;
    }
    out.length = static_cast<std::uint64_t>(length);
    return true;
}

bool writeFrame(FrameSink& sink, CipherState& cipher, Services& ui, const FrameContent& content, SeriesEnd end,
                HideBuffers& buffers)
{
    setKey(cipher, content.password, content.doEncrypt);

    // The check byte goes out as checkByte returns it, without passing through cryptBytes.
    const std::uint8_t check = checkByte(content.password, content.doEncrypt);
    if (!sink.put(&check, 1))
        return false;

    // The name is copied so that it can be enciphered in place with a terminating zero: "a.txt"
    // becomes 6 bytes.
    std::vector<std::uint8_t> name(content.recordedName.begin(), content.recordedName.end());
    name.push_back(0);
    cryptBytes(cipher, name.data(), name.size());
    const bool nameStored = sink.put(name.data(), name.size());
    // The copy is wiped before the result of put is acted on, so it is wiped on failure too.
    secureZero(name.data(), name.size());
    if (!nameStored)
        return false;

    std::uint8_t size[kSizeFieldBytes];
    // Byte k holds bits 8k to 8k+7 of the length, least significant first, each xored with one
    // cryptByte value. A length of 0x0102 gives 0x02 and then 0x01 before masking.
    for (std::size_t k = 0; k < kSizeFieldBytes; ++k)
        size[k] = static_cast<std::uint8_t>((content.data.length >> (8 * k)) ^ cryptByte(cipher, kSizeMask));
    if (!sink.put(size, kSizeFieldBytes))
        return false;

    // One deflater serves every chunk of the series.
    Deflater deflater;
    std::uint64_t consumed = 0;
    for (;;) {
        // Messages are pumped once per block, so a stop request is seen between blocks.
        ui.pumpMessages();
        if (ui.stopRequested())
            return false;
        // Never read past the length recorded in the size field, so the blocks always
        // agree with it even when the file grows meanwhile.
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(kChunkSize, content.data.length - consumed));
        const std::int64_t got = content.data.file.read(buffers.chunk.data(), wanted);
        if (got < 0) {
            ui.showMessage(msg::kReadFailed, formatMessage(msg::kReadFailed, content.dataPath, lastErrorText()),
                           kJobMessage);
            return false;
        }
        // A short read before the recorded length means the file shrank after it was checked.
        if (static_cast<std::size_t>(got) != wanted) {
            showMessage(ui, msg::kDataFileChanged);
            return false;
        }
        consumed += wanted;

        const std::int64_t compressed =
            deflater.compress(buffers.chunk.data(), wanted, buffers.block.data(), kBlockBufferSize);
        if (compressed < 0) {
            showMessage(ui, msg::kCompressionError);
            return false;
        }
        const auto blockLength = static_cast<std::uint16_t>(compressed);
        std::uint8_t lengthBytes[kBlockLengthBytes];
        // The length is stored little-endian in kBlockLengthBytes bytes.
        writeLe16(lengthBytes, blockLength);
        cryptBytes(cipher, lengthBytes, kBlockLengthBytes);
        // The whole buffer is enciphered, not only the stored part, so that every block
        // moves the keystream by the same amount whatever it compressed to.
        cryptBytes(cipher, buffers.block.data(), kBlockBufferSize);
        if (!sink.put(lengthBytes, kBlockLengthBytes) || !sink.put(buffers.block.data(), blockLength))
            return false;
        // The running count lets the sink report progress in data bytes.
        sink.blockDone(consumed);

        // Take a length of 2*kChunkSize. AtEndOfData stops after the second block. AfterShortChunk
        // reads once more with wanted 0, writes an empty block, and stops because 0 < kChunkSize.
        // A length of 0 gives one empty block in either mode.
        const bool done = end == SeriesEnd::AtEndOfData ? consumed == content.data.length : wanted < kChunkSize;
        if (done)
            return true;
    }
}

} // namespace velmoran
