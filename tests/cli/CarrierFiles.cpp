/*
 * Builds the small carrier files that the command-line tests hide data in, each as a byte vector.
 * BMP and PNG pictures go through the BmpSpec and encodePng helpers, and wave and Creative voice
 * files are written field by field in little-endian order. Texts are CR LF lines of words, raw
 * files are patterned bytes, and FLAC files are read from the test data. Pixel and sample values
 * are fixed functions of position, so repeated calls with the same arguments give the same values.
 */
#include "CarrierFiles.h"

#include "BmpFixtures.h"
#include "PngPixels.h"
#include "TempDir.h"

#include <algorithm>
#include <string>

namespace velmoran::test {
namespace {

void put16(std::vector<std::uint8_t>& b, unsigned v)
{
    // Low byte first; bits above 16 are dropped, which put32 relies on when it splits a value into
    // halves.
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

void putText(std::vector<std::uint8_t>& b, const std::string& s)
{
    b.insert(b.end(), s.begin(), s.end());
}

// Sample values that vary like a picture or a sound, not noise.
std::uint8_t wave(int i)
{
    // Rises by 7 per index, with an extra 5 every 13 indices, wrapping at 256: i = 12 gives 84,
    // and i = 13 gives 91 + 5 = 96.
    return static_cast<std::uint8_t>((i * 7 + (i / 13) * 5) & 0xFF);
}

} // namespace

std::vector<std::uint8_t> bmpFile(int width, int height, int bits)
{
    BmpSpec spec;
    spec.width = width;
    spec.height = height;
    spec.bits = static_cast<std::uint16_t>(bits);
    // Each pixel takes wave at its row-major index x + y × width.
    spec.pixels = storedPixels(width, height, bits, [width](int x, int y) { return wave(x + y * width); });
    spec.imageSize = static_cast<std::uint32_t>(spec.pixels.size());
    // Only 8-bit and 4-bit pictures get a palette, of 256 and 16 entries; other depths have none.
    const int colours = bits == 8 ? 256 : bits == 4 ? 16 : 0;
    if (colours > 0) {
        spec.colorsUsed = static_cast<std::uint32_t>(colours);
        // Entry c is (c, 255 - c, c × 3), the last cut to 8 bits, so c = 100 gives (100, 155, 44).
        for (int c = 0; c < colours; ++c)
            spec.palette.push_back(
                {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(255 - c), static_cast<std::uint8_t>(c * 3)});
    }
    return buildBmp(spec);
}

std::vector<std::uint8_t> wavFile(int samples)
{
    const auto dataBytes = static_cast<std::uint32_t>(samples * 2);
    std::vector<std::uint8_t> b;
    putText(b, "RIFF");
    // The RIFF size counts everything after its own field: 36 header bytes plus the data, e.g.
    // 120036 for 60000 samples.
    put32(b, 36 + dataBytes);
    putText(b, "WAVEfmt ");
    put32(b, 16);
    put16(b, 1);     // PCM
    put16(b, 1);     // mono
    put32(b, 22050); // samples per second
    put32(b, 44100); // bytes per second
    put16(b, 2);     // block align
    put16(b, 16);    // bits per sample
    putText(b, "data");
    put32(b, dataBytes);
    for (int i = 0; i < samples; ++i)
        put16(b, static_cast<unsigned>(wave(i)) * 97);
    return b;
}

std::vector<std::uint8_t> vocFile(int samples)
{
    std::vector<std::uint8_t> b;
    putText(b, "Creative Voice File");
    b.push_back(0x1A);
    put16(b, 26);     // header size
    put16(b, 0x010A); // version 1.10
    put16(b, static_cast<unsigned>(~0x010A + 0x1234) & 0xFFFF);
    b.push_back(1); // sound data block
    // The block length also counts the rate and codec bytes, hence the + 2, and is stored in 3
    // bytes.
    const auto length = static_cast<std::uint32_t>(samples + 2);
    b.push_back(static_cast<std::uint8_t>(length));
    b.push_back(static_cast<std::uint8_t>(length >> 8));
    b.push_back(static_cast<std::uint8_t>(length >> 16));
    b.push_back(156); // rate byte: about 10 kHz
    b.push_back(0);   // 8-bit unsigned PCM
    for (int i = 0; i < samples; ++i)
        b.push_back(wave(i));
    b.push_back(0); // terminator block
    return b;
}

std::vector<std::uint8_t> textFile(int lines)
{
    static const char* const kWords[] = {"the", "carrier", "text", "holds", "one", "byte", "per", "line"};
    std::vector<std::uint8_t> b;
    for (int n = 0; n < lines; ++n) {
        std::string line = "Line " + std::to_string(n) + ":";
        for (int w = 0; w < 1 + n % 7; ++w)
            line += std::string(" ") + kWords[(n + w) % 8];
        putText(b, line + "\r\n");
    }
    return b;
}

std::vector<std::uint8_t> rawFile(int size)
{
    std::vector<std::uint8_t> b;
    for (int i = 0; i < size; ++i)
        b.push_back(static_cast<std::uint8_t>((i * 31 + i / 7) & 0xFF));
    return b;
}

std::vector<std::uint8_t> pngFile(int width, int height, std::uint8_t colourType, std::uint8_t depth)
{
    // RGBA has 4 channels and RGB 3; any other colour type is written as a single grey channel.
    const int channels = colourType == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ? 4
                         : colourType == SPNG_COLOR_TYPE_TRUECOLOR     ? 3
                                                                       : 1;
    std::vector<std::uint8_t> pixels;
    // i counts samples across all pixels and channels.
    for (int y = 0, i = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c, ++i) {
                // A gradient from -20 to 279 plus up to 8 of noise before clamping, so some
                // samples clip to 0 and 255. The first sample at (0, 0) is -20 and becomes 0.
                const int level = (x * 3 + y * 5 + c * 40) % 300 - 20 + wave(i) % 9;
                const auto value = static_cast<std::uint8_t>(std::clamp(level, 0, 255));
                // The alpha channel takes wave(i × 3) instead of the gradient.
                pixels.push_back(c == 3 ? wave(i * 3) : value);
                // At depth 16 each sample gets a second byte from wave(i + 7).
                if (depth == 16)
                    pixels.push_back(wave(i + 7));
            }
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(width);
    ihdr.height = static_cast<std::uint32_t>(height);
    ihdr.bit_depth = depth;
    ihdr.color_type = colourType;
    return encodePng(ihdr, pixels);
}

std::vector<std::uint8_t> flacFile(const std::string& name)
{
    // Read from the flac folder that sits beside the vectors folder.
    return readFile(std::string(VELMORAN_VECTORS_DIR) + "/../flac/" + name);
}

} // namespace velmoran::test
