#pragma once

#include "TempDir.h"

#include <spng.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace velmoran::test {

// A whole PNG picture decoded by the library directly, independently of the code under
// test: its header and its samples in a chosen layout (SPNG_FMT_RAW: as stored,
// 16-bit samples big-endian). Empty pixels when it cannot be decoded.
struct PngPixels {
    spng_ihdr ihdr{};
    std::vector<std::uint8_t> pixels;
};

inline PngPixels decodePng(const std::string& path, int format = SPNG_FMT_RAW, int flags = 0)
{
    const auto bytes = readFile(path);
    PngPixels d;
    spng_ctx* ctx = spng_ctx_new(0);
    std::size_t size = 0;
    if (spng_set_png_buffer(ctx, bytes.data(), bytes.size()) == 0 && spng_get_ihdr(ctx, &d.ihdr) == 0 &&
        spng_decoded_image_size(ctx, format, &size) == 0) {
        d.pixels.resize(size);
        if (spng_decode_image(ctx, d.pixels.data(), size, format, flags) != 0)
            d.pixels.clear();
    }
    spng_ctx_free(ctx);
    return d;
}

// How many samples of `after` differ from `before` in more than the lowest bit of a colour
// sample (every alpha sample must be equal). -1 when the two differ in layout.
inline std::int64_t changesBeyondLowColourBits(const PngPixels& before, const PngPixels& after)
{
    if (before.pixels.size() != after.pixels.size() || before.ihdr.width != after.ihdr.width ||
        before.ihdr.bit_depth != after.ihdr.bit_depth || before.ihdr.color_type != after.ihdr.color_type)
        return -1;
    const int type = before.ihdr.color_type;
    const std::size_t channels = type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ? 4
                                 : type == SPNG_COLOR_TYPE_TRUECOLOR     ? 3
                                 : type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ? 2
                                                                           : 1;
    const bool alpha = type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA || type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA;
    const std::size_t bytes = before.ihdr.bit_depth / 8;
    std::int64_t changes = 0;
    for (std::size_t at = 0, sample = 0; at < before.pixels.size(); at += bytes, ++sample) {
        const bool isAlpha = alpha && sample % channels == channels - 1;
        for (std::size_t b = 0; b < bytes; ++b) {
            const bool low = b == bytes - 1 && !isAlpha;
            const std::uint8_t mask = low ? 0xFE : 0xFF;
            if ((before.pixels[at + b] & mask) != (after.pixels[at + b] & mask)) {
                ++changes;
                break;
            }
        }
    }
    return changes;
}

// A whole PNG picture encoded by the library directly: `pixels` in the stored layout of
// `ihdr` (16-bit samples big-endian). Empty when it cannot be encoded.
inline std::vector<std::uint8_t> encodePng(const spng_ihdr& ihdr, const std::vector<std::uint8_t>& pixels)
{
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr header = ihdr;
    int code = spng_set_ihdr(ctx, &header);
    if (code == 0)
        code = spng_encode_image(ctx, pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    std::size_t length = 0;
    void* png = code == 0 ? spng_get_png_buffer(ctx, &length, &code) : nullptr;
    spng_ctx_free(ctx);
    std::vector<std::uint8_t> bytes;
    if (png != nullptr)
        bytes.assign(static_cast<std::uint8_t*>(png), static_cast<std::uint8_t*>(png) + length);
    std::free(png);
    return bytes;
}

// The same, written to `path`; false when it cannot be encoded.
inline bool encodePng(const std::string& path, const spng_ihdr& ihdr, const std::vector<std::uint8_t>& pixels)
{
    const auto bytes = encodePng(ihdr, pixels);
    if (bytes.empty())
        return false;
    writeFile(path, bytes);
    return true;
}

} // namespace velmoran::test
