#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>

namespace velmoran {

// Compresses one chunk into one complete zlib stream, byte for byte what zlib's
// compress() makes. One stream serves a whole job and is reset between chunks:
// compress() would allocate and free its ~256 KB state for every chunk.
class Deflater {
public:
    Deflater();
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Compressed length, or -1 when compression failed or did not fit `capacity`.
    std::int64_t compress(const std::uint8_t* in, std::size_t inLength, std::uint8_t* out, std::size_t capacity);

private:
    z_stream stream_{};
    bool ready_ = false;
};

// Decompresses one block that must be exactly one complete zlib stream whose output
// fits `capacity`, as zlib's uncompress() requires.
class Inflater {
public:
    Inflater();
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Decompressed length, or -1 when the block is not a valid stream or does not fit.
    std::int64_t decompress(const std::uint8_t* in, std::size_t inLength, std::uint8_t* out, std::size_t capacity);

private:
    z_stream stream_{};
    bool ready_ = false;
};

} // namespace velmoran
