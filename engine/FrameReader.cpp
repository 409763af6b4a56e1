/*
 * Reads a hidden-data frame from one of three sources: raw bytes of a file, carrier samples where
 * each frame byte is spread over `bits` carrier bytes, or the trailing characters of text lines.
 * readFrameHeader keys the cipher, tests the stored check byte, then deciphers the name and size.
 * The cipher then stands at the first block. firstBlockLength tries that block on a copy of the
 * cipher and writes nothing, while readBlockSeries deciphers, inflates and writes block after
 * block. Each step advances the one cipher state, so the calls must follow frame order.
 */
#include "FrameReader.h"

#include "ByteOrder.h"
#include "ChunkCodec.h"
#include "Cipher.h"
#include "Embedding.h"
#include "FileSystem.h"
#include "FormatConstants.h"
#include "MessageIds.h"
#include "Messages.h"
#include "Progress.h"

namespace velmoran {

bool RawSource::take(std::uint8_t* out, std::size_t count)
{
    // A negative count is a read error and sets failed_; a short count is the end of the file.
    const std::int64_t got = file_.readAt(out, count, position_);
    if (got < 0) {
        failed_ = true;
        return false;
    }
    position_ += got;
    return static_cast<std::size_t>(got) == count;
}

SampleSource::SampleSource(SampleRunStream& samples, std::int64_t start, int bits)
    : samples_(samples), position_(start), bits_(bits), buffer_(kSampleBufferSize)
{
}

bool SampleSource::take(std::uint8_t* out, std::size_t count)
{
    // How many frame bytes one read fills: with a buffer of 10500 × 32 = 336000 bytes and 8 bits,
    // 42000 frame bytes per read.
    const std::size_t perCall = buffer_.size() / static_cast<std::size_t>(bits_);
    while (count > 0) {
        const std::size_t n = std::min(count, perCall);
        const std::size_t bytes = n * static_cast<std::size_t>(bits_);
        const std::int64_t got = samples_.readAt(buffer_.data(), bytes, position_);
        if (got < 0) {
            failed_ = true;
            return false;
        }
        // A short read means the samples ended, not that they failed: failed_ stays false, so
        // readBlockSeries reports damage rather than a read error.
        if (static_cast<std::size_t>(got) != bytes)
            return false;
        position_ += got;
        extractBytes(buffer_.data(), bytes, bits_, out, n);
        out += n;
        count -= n;
    }
    return true;
}

bool TextSource::take(std::uint8_t* out, std::size_t count)
{
    for (std::size_t k = 0; k < count; ++k) {
        // Only a line's last characters carry its byte.
        if (!reader_.nextTail(line_, kTextBitsPerLine))
            return false;
        extractBytes(line_, out + k, 1);
    }
    return true;
}

FrameHeaderResult readFrameHeader(FrameSource& source, CipherState& cipher, std::string_view password,
                                  bool doEncrypt, std::string& name, std::uint32_t& size)
{
    setKey(cipher, password, doEncrypt);
    std::uint8_t check = 0;
    if (!source.take(&check, 1))
        return FrameHeaderResult::Damaged;
    // The check byte is compared as stored, before any byte is deciphered; this makes a wrong
    // password show without reading further.
    if (check != checkByte(password, doEncrypt))
        return FrameHeaderResult::WrongPassword;

    wipeString(name);
    // Up to the longest name plus its 0 byte. A name that has not ended by then is cut
    // there: the frame is damaged, and its blocks will say so.
    for (std::size_t k = 0; k <= kMaxRecordedNameLength; ++k) {
        std::uint8_t b = 0;
        if (!source.take(&b, 1))
            return FrameHeaderResult::Damaged;
        b = cryptByte(cipher, b);
        if (b == 0)
            break;
        if (name.size() < kMaxRecordedNameLength)
            name.push_back(static_cast<char>(b));
    }

    std::uint8_t bytes[kSizeFieldBytes];
    if (!source.take(bytes, kSizeFieldBytes))
        return FrameHeaderResult::Damaged;
    size = 0;
    for (std::size_t k = 0; k < kSizeFieldBytes; ++k)
        size |= static_cast<std::uint32_t>(bytes[k] ^ cryptByte(cipher, kSizeMask)) << (8 * k);
    return FrameHeaderResult::Done;
}

std::int64_t firstBlockLength(FrameSource& source, CipherState cipher)
{
    // Wipes this copy of the cipher on every return path, the early ones included.
    struct WipeCipher {
        CipherState& c;
        ~WipeCipher() { secureZero(&c, sizeof c); }
    } wipe{cipher};
    std::uint8_t lengthBytes[kBlockLengthBytes];
    if (!source.take(lengthBytes, kBlockLengthBytes))
        return -1;
    cryptBytes(cipher, lengthBytes, kBlockLengthBytes);
    const std::size_t blockLength = lengthBytes[0] | (static_cast<std::size_t>(lengthBytes[1]) << 8);
    if (blockLength > kBlockBufferSize)
        return -1;
    SecureBuffer block(kBlockBufferSize);
    SecureBuffer output(kBlockBufferSize);
    if (!source.take(block.data(), blockLength))
        return -1;
    cryptBytes(cipher, block.data(), kBlockBufferSize);
    Inflater inflater;
    const std::int64_t produced = inflater.decompress(block.data(), blockLength, output.data(), kBlockBufferSize);
    return produced < 0 ? -1 : produced;
}

bool firstBlockDecompresses(FrameSource& source, const CipherState& cipher, std::uint64_t recordedSize)
{
    const std::int64_t produced = firstBlockLength(source, cipher);
    // A 25000-byte file must give 10000 bytes from its first block, and a 300-byte file must give
    // 300.
    return produced >= 0 && static_cast<std::uint64_t>(produced) == std::min<std::uint64_t>(recordedSize, kChunkSize);
}

bool readBlockSeries(FrameSource& source, CipherState& cipher, Services& ui, const BlockSeriesTarget& target,
                     ReadEnd end)
{
    SecureBuffer block(kBlockBufferSize);
    SecureBuffer output(kBlockBufferSize);
    Inflater inflater;
    std::uint64_t restored = 0;

    // A source that could not be read is reported with its reason; one that merely ran out is
    // reported as damage or a wrong password.
    const auto damaged = [&] {
        if (source.failed())
            ui.showMessage(msg::kReadFailed, formatMessage(msg::kReadFailed, target.sourcePath, source.failureText()),
                           kJobMessage);
        else
            showMessage(ui, msg::kDamagedOrWrongPassword);
        return false;
    };

    for (;;) {
        // Lets the interface run and a stop be seen before each block; a stop returns false with
        // no message.
        ui.pumpMessages();
        if (ui.stopRequested())
            return false;
        std::uint8_t lengthBytes[kBlockLengthBytes];
        if (!source.take(lengthBytes, kBlockLengthBytes))
            return damaged();
        cryptBytes(cipher, lengthBytes, kBlockLengthBytes);
        const std::size_t blockLength = readLe16(lengthBytes);
        // No writer makes a block longer than the buffer; such a length can only come from
        // a wrong password that passed the check or a damaged file, and cannot decompress.
        if (blockLength > kBlockBufferSize) {
            showMessage(ui, msg::kDamagedOrWrongPassword);
            return false;
        }
        if (!source.take(block.data(), blockLength))
            return damaged();
        // The whole buffer is deciphered, not just blockLength bytes, so the keystream moves by
        // the same amount for each block and the next length bytes decipher correctly.
        cryptBytes(cipher, block.data(), kBlockBufferSize);

        const std::int64_t produced = inflater.decompress(block.data(), blockLength, output.data(), kBlockBufferSize);
        if (produced < 0) {
            showMessage(ui, msg::kDamagedOrWrongPassword);
            return false;
        }
        // Checked before writing, so the restored file never grows past the recorded size.
        if (restored + static_cast<std::uint64_t>(produced) > target.recordedSize)
            return damaged();
        if (!target.out.writeAll(output.data(), static_cast<std::size_t>(produced))) {
            ui.showMessage(msg::kWriteFailed, formatMessage(msg::kWriteFailed, target.outPath, lastErrorText()),
                           kJobMessage);
            return false;
        }
        restored += static_cast<std::uint64_t>(produced);
        ui.setProgress(percentOf(restored, target.recordedSize), restored);

        // On a text carrier a 20000-byte file does not end after its two full blocks; reading goes
        // on until a block shorter than a chunk, which must then add nothing.
        const bool done = end == ReadEnd::AtRecordedSize ? restored == target.recordedSize
                                                         : static_cast<std::size_t>(produced) < kChunkSize;
        if (done)
            return restored == target.recordedSize || damaged();
    }
}

} // namespace velmoran
