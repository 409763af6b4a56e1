/*
 * Performs the least work each hide, unhide, encrypt and decrypt job must do, with plain file
 * calls, zlib and a byte-wise keystream. compressChunks deflates the payload in independent
 * 10000-byte chunks; the hide and encrypt functions run the keystream over each compressed block,
 * then pass over the carrier or write the output. compressPayload keeps the blocks and their
 * framed size in a Compressed, so the unhide and decrypt functions can read a span of the carrier
 * and inflate the blocks without compressing again; its frameBytes alone sets how far they read.
 * Every function feeds a computed value into sink.
 */
#include "Floor.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace floorwork {

// Each function adds a result here; stores to a volatile cannot be optimised away, so the work
// behind them is kept.
volatile std::uint64_t sink = 0;

namespace {

constexpr std::size_t kChunk = 10000;
// Output buffer per chunk; as each chunk gets a single deflate call, a block is at most kBlock
// bytes.
constexpr std::size_t kBlock = 10500;

// A plain RC4 generator: the keystream cost every job pays per byte.
struct Keystream {
    std::uint8_t S[256];
    std::uint8_t i = 0, j = 0, c = 40;
    Keystream()
    {
        for (int k = 0; k < 256; ++k)
            S[k] = static_cast<std::uint8_t>(k);
        // A fixed schedule with no key: every Keystream starts in the same state, so hide and
        // unhide runs see the same stream.
        std::uint8_t jj = 0;
        for (int k = 0; k < 256; ++k) {
            jj = static_cast<std::uint8_t>(jj + S[k] + 0x5A);
            std::swap(S[k], S[jj]);
        }
    }
    void apply(std::uint8_t* p, std::size_t n)
    {
        for (std::size_t k = 0; k < n; ++k) {
            i = static_cast<std::uint8_t>(i + 1);
            j = static_cast<std::uint8_t>(j + S[i]);
            std::swap(S[i], S[j]);
            c = static_cast<std::uint8_t>(c + 13);
            // Besides the table byte, each output mixes in c, which grows by 13 per byte and wraps
            // at 256.
            p[k] ^= S[static_cast<std::uint8_t>(S[i] + S[j])] ^ c;
        }
    }
};

int openOrThrow(const std::string& path, int flags)
{
    // The 0644 mode applies only when O_CREAT creates the file.
    const int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0)
        throw std::runtime_error("floor: cannot open " + path);
    return fd;
}

std::size_t readFull(int fd, void* p, std::size_t n)
{
    std::size_t done = 0;
    // Continues past short reads and stops at end of file or an error, so a return below n means
    // no more data came.
    while (done < n) {
        const ssize_t r = ::read(fd, static_cast<char*>(p) + done, n - done);
        if (r <= 0)
            break;
        done += static_cast<std::size_t>(r);
    }
    return done;
}

void writeFull(int fd, const void* p, std::size_t n)
{
    // One write call; a short write throws rather than being retried.
    if (::write(fd, p, n) != static_cast<ssize_t>(n))
        throw std::runtime_error("floor: write failed");
}

// Compresses the payload chunk by chunk with one stream; calls `block` with each result.
template <typename Block>
void compressChunks(const std::string& payloadPath, Block block)
{
    const int fd = openOrThrow(payloadPath, O_RDONLY);
    std::vector<std::uint8_t> in(kChunk), out(kBlock);
    z_stream z{};
    // One stream serves every chunk; deflateReset before each makes every block decompress on its
    // own and zeroes total_out, so it counts only the current chunk.
    deflateInit(&z, Z_DEFAULT_COMPRESSION);
    for (;;) {
        const std::size_t n = readFull(fd, in.data(), kChunk);
        deflateReset(&z);
        z.next_in = in.data();
        z.avail_in = static_cast<uInt>(n);
        z.next_out = out.data();
        z.avail_out = kBlock;
        deflate(&z, Z_FINISH);
        block(out.data(), static_cast<std::size_t>(z.total_out));
        // A 25000-byte payload reads 10000, 10000, 5000 and makes three blocks; a 20000-byte one
        // reads 10000, 10000, 0 and also makes three, the last compressing nothing.
        if (n < kChunk)
            break;
    }
    deflateEnd(&z);
    ::close(fd);
}

} // namespace

void hideInSamples(const std::string& payloadPath, const std::string& carrierPath, std::int64_t headerSize, int bits)
{
    Keystream ks;
    std::uint64_t frameBytes = 0;
    std::vector<std::uint8_t> cipherBuf(2 + kBlock);
    compressChunks(payloadPath, [&](std::uint8_t* data, std::size_t length) {
        // All kBlock bytes are copied whatever the length, so each keystream pass covers 2 +
        // kBlock bytes; frameBytes grows by 2 + length per block.
        std::memcpy(cipherBuf.data() + 2, data, kBlock);
        ks.apply(cipherBuf.data(), cipherBuf.size());
        frameBytes += 2 + length;
    });
    const int fd = openOrThrow(carrierPath, O_RDWR);
    // Each pass reads and rewrites unchanged kChunk * bits bytes of samples in place; pread and
    // pwrite take explicit offsets, so no seek is needed.
    const std::size_t pass = kChunk * static_cast<std::size_t>(bits);
    std::vector<std::uint8_t> buffer(pass);
    std::vector<std::uint8_t> filler(kChunk);
    std::int64_t position = headerSize;
    std::uint64_t fillerBytes = 0;
    for (;;) {
        const ssize_t r = ::pread(fd, buffer.data(), pass, position);
        if (r <= 0)
            break;
        if (::pwrite(fd, buffer.data(), static_cast<std::size_t>(r), position) != r)
            throw std::runtime_error("floor: write failed");
        position += r;
        // Counts a whole kChunk per pass, even for a short final read.
        fillerBytes += kChunk;
        if (static_cast<std::size_t>(r) < pass)
            break;
    }
    // The keystream that covers the carrier's samples after the frame.
    const std::uint64_t carrierFrameBytes = static_cast<std::uint64_t>(position - headerSize) / static_cast<unsigned>(bits);
    // Runs no pass when frameBytes already reaches carrierFrameBytes.
    for (std::uint64_t done = frameBytes; done < carrierFrameBytes; done += kChunk)
        ks.apply(filler.data(), kChunk);
    sink = sink + filler[0] + fillerBytes;
    ::close(fd);
}

Compressed compressPayload(const std::string& payloadPath)
{
    Compressed result;
    // Copies each block, because the buffer behind data is reused for the next chunk.
    compressChunks(payloadPath, [&](std::uint8_t* data, std::size_t length) {
        result.blocks.emplace_back(data, data + length);
        result.frameBytes += static_cast<std::int64_t>(2 + length);
    });
    return result;
}

namespace {

// Keystream over each block and its inflation, as every reader does.
void inflateBlocks(const Compressed& payload, int out)
{
    Keystream ks;
    std::vector<std::uint8_t> block(2 + kBlock), plain(kBlock);
    z_stream z{};
    inflateInit(&z);
    for (const auto& b : payload.blocks) {
        std::memcpy(block.data() + 2, b.data(), b.size());
        // The keystream is applied to a copy while inflate reads b directly, so the keystream adds
        // only its cost; bytes beyond b.size() keep the previous block's contents.
        ks.apply(block.data(), block.size());
        inflateReset(&z);
        z.next_in = const_cast<Bytef*>(b.data());
        z.avail_in = static_cast<uInt>(b.size());
        z.next_out = plain.data();
        z.avail_out = kBlock;
        // After inflateReset each block inflates alone, matching deflateReset on the writing side;
        // total_out is at most kBlock.
        inflate(&z, Z_FINISH);
        writeFull(out, plain.data(), z.total_out);
    }
    inflateEnd(&z);
}

} // namespace

void unhideFromSamples(const std::string& carrierPath, std::int64_t headerSize, int bits, const Compressed& payload,
                       const std::string& outPath)
{
    const int in = openOrThrow(carrierPath, O_RDONLY);
    const int out = openOrThrow(outPath, O_WRONLY | O_CREAT | O_TRUNC);
    const std::size_t pass = (2 + kBlock) * static_cast<std::size_t>(bits);
    std::vector<std::uint8_t> samples(pass);
    std::int64_t position = headerSize;
    // E.g. frameBytes 20000, bits 2, header 44: end is 40044, and passes of 21004 read 21004 then
    // 18996 bytes.
    const std::int64_t end = headerSize + payload.frameBytes * bits;
    std::uint64_t sum = 0;
    while (position < end) {
        const ssize_t r = ::pread(in, samples.data(), static_cast<std::size_t>(std::min<std::int64_t>(
                                                          static_cast<std::int64_t>(pass), end - position)), position);
        if (r <= 0)
            break;
        position += r;
        // Only the first byte is summed; the reading itself is the measured work.
        sum += samples[0];
    }
    sink = sink + sum;
    inflateBlocks(payload, out);
    ::close(in);
    ::close(out);
}

void encrypt(const std::string& payloadPath, const std::string& outPath)
{
    Keystream ks;
    const int out = openOrThrow(outPath, O_WRONLY | O_CREAT | O_TRUNC);
    std::vector<std::uint8_t> cipherBuf(2 + kBlock);
    compressChunks(payloadPath, [&](std::uint8_t* data, std::size_t length) {
        std::memcpy(cipherBuf.data() + 2, data, kBlock);
        ks.apply(cipherBuf.data(), cipherBuf.size());
        // Writes 2 + length bytes per block, so the output is frameBytes long.
        writeFull(out, cipherBuf.data(), 2 + length);
    });
    ::close(out);
}

void decrypt(const std::string& inPath, const Compressed& payload, const std::string& outPath)
{
    const int in = openOrThrow(inPath, O_RDONLY);
    const int out = openOrThrow(outPath, O_WRONLY | O_CREAT | O_TRUNC);
    std::vector<std::uint8_t> buffer(2 + kBlock);
    std::uint64_t sum = 0;
    // Reads whole 2 + kBlock records; a short final record ends the loop unsummed.
    while (readFull(in, buffer.data(), buffer.size()) == buffer.size())
        sum += buffer[0];
    sink = sink + sum;
    // The plain output comes from the stored blocks, not from the bytes just read.
    inflateBlocks(payload, out);
    ::close(in);
    ::close(out);
}

void hideInText(const std::string& payloadPath, const std::string& textPath, const std::string& outPath)
{
    Keystream ks;
    std::uint64_t frameBytes = 0;
    std::vector<std::uint8_t> cipherBuf(2 + kBlock);
    compressChunks(payloadPath, [&](std::uint8_t* data, std::size_t length) {
        std::memcpy(cipherBuf.data() + 2, data, kBlock);
        ks.apply(cipherBuf.data(), cipherBuf.size());
        frameBytes += 2 + length;
    });
    const int in = openOrThrow(textPath, O_RDONLY);
    const int out = openOrThrow(outPath, O_WRONLY | O_CREAT | O_TRUNC);
    std::vector<char> buffer(64 * 1024), output;
    output.reserve(2 * buffer.size());
    std::uint64_t line = 0;
    for (;;) {
        const ssize_t r = ::read(in, buffer.data(), buffer.size());
        if (r <= 0)
            break;
        output.clear();
        for (ssize_t k = 0; k < r; ++k) {
            const char ch = buffer[static_cast<std::size_t>(k)];
            if (ch == '\r' && line < frameBytes)
                output.insert(output.end(), 8, '\t');
            if (ch == '\n')
                ++line;
            output.push_back(ch);
        }
        writeFull(out, output.data(), output.size());
    }
    ::fsync(out);
    ::close(in);
    ::close(out);
}

void unhideFromText(const std::string& textPath, const Compressed& payload, const std::string& outPath)
{
    const int in = openOrThrow(textPath, O_RDONLY);
    const int out = openOrThrow(outPath, O_WRONLY | O_CREAT | O_TRUNC);
    std::vector<char> buffer(64 * 1024);
    std::int64_t line = 0;
    std::uint64_t sum = 0;
    // Checked only between reads, so the last buffer may count lines past frameBytes.
    while (line < payload.frameBytes) {
        const ssize_t r = ::read(in, buffer.data(), buffer.size());
        if (r <= 0)
            break;
        for (ssize_t k = 0; k < r; ++k)
            if (buffer[static_cast<std::size_t>(k)] == '\n') {
                // Adds the byte before each '\n', the '\r' in CRLF text; at a buffer's first byte
                // the '\n' itself is added.
                sum += static_cast<unsigned char>(buffer[static_cast<std::size_t>(k > 0 ? k - 1 : 0)]);
                ++line;
            }
    }
    sink = sink + sum;
    inflateBlocks(payload, out);
    ::close(in);
    ::close(out);
}

} // namespace floorwork
