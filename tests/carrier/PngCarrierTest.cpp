// Proves that a PNG picture read and written row by row keeps every pixel, alpha included,
// except the lowest bit of the colour samples it was given bits for; that the chunks
// describing the picture survive; that palette and low-depth pictures convert without a
// visible change; and that every damaged picture of the standard suite is refused with a
// reason.
#include "PatternBits.h"
#include "PngCarrier.h"
#include "TempDir.h"

#include <spng.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

using namespace velmoran;
using namespace velmoran::test;

namespace {

namespace fs = std::filesystem;

// Names of the standard PNG test suite resolve under "pngsuite/" through vectorPath.
std::string suitePath(const std::string& name)
{
    return vectorPath("pngsuite/" + name);
}

struct Decoded {
    spng_ihdr ihdr{};
    std::vector<std::uint8_t> pixels;
};

// The whole picture in a chosen layout, decoded independently of the code under test.
Decoded decode(const std::string& path, int format, int flags = 0)
{
    const auto bytes = readFile(path);
    Decoded d;
    // libspng decodes from the in-memory bytes, which outlive the context freed below; EXPECT is
    // used because ASSERT cannot appear in a function returning a value, so a failure is reported
    // and decoding goes on.
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, bytes.data(), bytes.size());
    std::size_t size = 0;
    EXPECT_EQ(spng_get_ihdr(ctx, &d.ihdr), 0) << path;
    EXPECT_EQ(spng_decoded_image_size(ctx, format, &size), 0) << path;
    // The size depends on the chosen format: 32 by 32 pixels as SPNG_FMT_RGBA8 need 4096 bytes,
    // while SPNG_FMT_RAW keeps the file's depth with samples big-endian, so a 16-bit sample's last
    // byte is its least significant.
    d.pixels.resize(size);
    EXPECT_EQ(spng_decode_image(ctx, d.pixels.data(), size, format, flags), 0) << path;
    spng_ctx_free(ctx);
    return d;
}

// The chunk types of a file in order, IDAT counted once, with how often each occurs.
std::map<std::string, int> chunkTypes(const std::string& path)
{
    const auto b = readFile(path);
    std::map<std::string, int> types;
    // Chunks start after the 8-byte signature; each is a 4-byte big-endian length, a 4-byte type,
    // the data and a 4-byte CRC, hence the step of 12 + length, and the loop stops once fewer than
    // 8 bytes remain.
    for (std::size_t at = 8; at + 8 <= b.size();) {
        const std::size_t length = (std::size_t{b[at]} << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
        const std::string type(b.begin() + static_cast<long>(at) + 4, b.begin() + static_cast<long>(at) + 8);
        if (type != "IDAT")
            ++types[type];
        at += 12 + length;
    }
    // IDAT is set to 1 after the loop, so a rewrite that splits image data into a different number
    // of IDAT chunks still compares equal.
    types["IDAT"] = 1;
    return types;
}

// As a unique_ptr deleter it is not called for a null pointer, so a failed fopen never reaches
// fclose; declared before the rewriter, the file is closed after the rewriter is destroyed.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Drives PngRewriter through open, rewriteNext until atEnd, and finish; the first failing step's
// error text is copied out and false returned.
bool rewrite(const std::string& in, const std::string& out, LowBitSupply& bits, std::string& error)
{
    // "w+b" creates or truncates the output and opens it for reading and writing in binary mode.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(out.c_str(), "w+b"));
    PngRewriter rewriter;
    if (!rewriter.open(in, file.get())) {
        error = rewriter.error();
        return false;
    }
    while (!rewriter.atEnd())
        if (!rewriter.rewriteNext(bits)) {
            error = rewriter.error();
            return false;
        }
    if (!rewriter.finish()) {
        error = rewriter.error();
        return false;
    }
    return true;
}

bool convert(const std::string& in, const std::string& out, std::string& error)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(out.c_str(), "w+b"));
    return convertPngForCarrying(in, file.get(), error);
}

// Checks that `after` differs from `before` only in the lowest bit of the first `used`
// colour samples, and that those carry the pattern.
void expectOnlyLowBitsChanged(const std::string& before, const std::string& after, std::uint64_t used)
{
    const Decoded a = decode(before, SPNG_FMT_RAW);
    const Decoded b = decode(after, SPNG_FMT_RAW);
    ASSERT_EQ(a.pixels.size(), b.pixels.size()) << before;
    EXPECT_EQ(b.ihdr.interlace_method, SPNG_INTERLACE_NONE);
    PngGeometry g;
    std::string error;
    ASSERT_TRUE(readPngGeometry(before, g, error)) << error;
    // Bytes per sample; with raw decoding the low-order byte comes last, so `low` below is the
    // byte holding bit 0.
    const std::size_t bytes = g.bitDepth / 8;
    const std::size_t rowBytes = std::size_t{g.width} * static_cast<std::size_t>(g.channels) * bytes;
    std::uint64_t sample = 0;
    std::size_t mismatches = 0;
    for (std::size_t at = 0; at < a.pixels.size(); at += bytes) {
        // Channel of the sample at byte `at`: for 16-bit RGBA 32 pixels wide, rowBytes is 256 and
        // at = 6 gives (6 / 2) % 4 = 3, the alpha channel, which carries nothing when
        // carryingChannels is 3.
        const std::size_t channel = (at % rowBytes) / bytes % static_cast<std::size_t>(g.channels);
        const bool carrying = static_cast<int>(channel) < g.carryingChannels;
        const std::size_t low = at + bytes - 1;
        // Every byte of a sample except the last must match in all cases.
        bool same = std::equal(a.pixels.begin() + static_cast<long>(at), a.pixels.begin() + static_cast<long>(low),
                               b.pixels.begin() + static_cast<long>(at));
        // Within the first `used` carrying samples only bit 0 may differ and must equal the
        // pattern bit of that sample's index; every other sample, alpha included, must keep its
        // last byte too.
        if (carrying && sample < used)
            same = same && (a.pixels[low] | 1u) == (b.pixels[low] | 1u) &&
                   (b.pixels[low] & 1u) == PatternBits::bitAt(sample);
        else
            same = same && a.pixels[low] == b.pixels[low];
        mismatches += same ? 0 : 1;
        sample += carrying ? 1 : 0;
    }
    EXPECT_EQ(mismatches, 0u) << before;
    // The carrying samples counted over the whole picture must equal the geometry's own figure.
    EXPECT_EQ(sample, g.carryingSamples()) << before;
}

TEST(PngCarrier, EverySuitePictureKeepsItsPixelsExceptTheLowBitsGiven)
{
    TempDir dir;
    int rewritten = 0, converted = 0;
    for (const std::string& name : pngSuiteNames(false)) {
        SCOPED_TRACE(name);
        std::string source = suitePath(name);
        PngGeometry g;
        std::string error;
        ASSERT_TRUE(readPngGeometry(source, g, error)) << error;
        // Pictures needing conversion are converted first and compared with the source by decoding
        // both to RGBA8 with tRNS applied, so palette and colour-keyed pictures compare by
        // appearance.
        if (g.needsConversion) {
            const std::string rgb = dir.file("converted-" + name);
            ASSERT_TRUE(convert(source, rgb, error)) << error;
            // The converted picture looks exactly like the original.
            EXPECT_EQ(decode(source, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS).pixels,
                      decode(rgb, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS).pixels);
            ASSERT_TRUE(readPngGeometry(rgb, g, error));
            EXPECT_FALSE(g.needsConversion);
            EXPECT_EQ(g.bitDepth, 8);
            source = rgb;
            ++converted;
        }
        // Half the samples get bits, so both the changed and the copied part are checked.
        const std::uint64_t used = g.carryingSamples() / 2 + 1;
        PatternBits bits(used);
        const std::string out = dir.file(name);
        ASSERT_TRUE(rewrite(source, out, bits, error)) << error;
        expectOnlyLowBitsChanged(source, out, used);

        PngSampleReader reader;
        ASSERT_TRUE(reader.open(out)) << reader.error();
        // One slot more than the picture holds, so a count equal to carryingSamples shows the
        // reader stopped at the picture's end rather than the buffer's.
        std::vector<std::int32_t> samples(g.carryingSamples() + 1);
        ASSERT_EQ(reader.read(samples.data(), samples.size()), g.carryingSamples());
        for (std::uint64_t k = 0; k < used; ++k)
            ASSERT_EQ(samples[k] & 1, PatternBits::bitAt(k)) << k;
        ++rewritten;
    }
    // At least one suite picture must have gone through conversion, and every valid one through
    // the rewrite.
    EXPECT_GT(converted, 0);
    EXPECT_EQ(rewritten, static_cast<int>(pngSuiteNames(false).size()));
}

// Changes each low byte it is given: adds its position in the picture.
class AddPosition : public LowByteEditor {
public:
    // seen_ keeps the running position across calls, so low byte k of the picture gets k added
    // whichever calls cover it; the sum wraps modulo 256.
    void edit(std::uint8_t* lowBytes, std::size_t count) override
    {
        for (std::size_t k = 0; k < count; ++k)
            lowBytes[k] = static_cast<std::uint8_t>(lowBytes[k] + seen_ + k);
        seen_ += count;
    }

private:
    std::uint64_t seen_ = 0;
};

// The low bytes are the last byte of every colour sample, in order, for 8- and 16-bit grey,
// grey with alpha, RGB and RGBA; what an editor leaves there is what the new picture holds,
// and nothing else changes, alpha included.
TEST(PngCarrier, LowBytesAreTheLastByteOfEveryColourSample)
{
    TempDir dir;
    for (const std::string name : {"basn0g08.png", "basn0g16.png", "basn2c08.png", "basn2c16.png", "basn4a08.png",
                                   "basn4a16.png", "basn6a08.png", "basn6a16.png", "basi2c16.png"}) {
        SCOPED_TRACE(name);
        const Decoded before = decode(suitePath(name), SPNG_FMT_RAW);
        const int type = before.ihdr.color_type;
        const std::size_t channels = type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA   ? 4
                                     : type == SPNG_COLOR_TYPE_TRUECOLOR       ? 3
                                     : type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ? 2
                                                                               : 1;
        const bool alpha = channels == 2 || channels == 4;
        const std::size_t bytes = before.ihdr.bit_depth / 8;
        // Each sample's low byte is its last byte, and the alpha sample, last of each pixel when
        // present, is skipped: 16-bit grey with alpha gives low bytes at 1, 5, 9 and so on.
        std::vector<std::size_t> lowAt; // the byte of each low byte in the raw pixels
        for (std::size_t at = 0, sample = 0; at < before.pixels.size(); at += bytes, ++sample)
            if (!(alpha && sample % channels == channels - 1))
                lowAt.push_back(at + bytes - 1);

        PngSampleReader reader;
        ASSERT_TRUE(reader.open(suitePath(name))) << reader.error();
        // Again one slot more than expected, so the count shows where reading stops.
        std::vector<std::uint8_t> low(lowAt.size() + 1);
        ASSERT_EQ(reader.readLowBytes(low.data(), low.size()), lowAt.size());
        for (std::size_t k = 0; k < lowAt.size(); ++k)
            ASSERT_EQ(low[k], before.pixels[lowAt[k]]) << k;

        const std::string out = dir.file(name);
        {
            std::unique_ptr<std::FILE, FileCloser> file(std::fopen(out.c_str(), "w+b"));
            PngRewriter rewriter;
            ASSERT_TRUE(rewriter.open(suitePath(name), file.get())) << rewriter.error();
            AddPosition editor;
            while (!rewriter.atEnd())
                ASSERT_TRUE(rewriter.rewriteNextLowBytes(editor)) << rewriter.error();
            ASSERT_TRUE(rewriter.finish()) << rewriter.error();
        }
        Decoded expected = before;
        for (std::size_t k = 0; k < lowAt.size(); ++k)
            expected.pixels[lowAt[k]] = static_cast<std::uint8_t>(expected.pixels[lowAt[k]] + k);
        const Decoded after = decode(out, SPNG_FMT_RAW);
        // Comparing every raw byte shows alpha samples and high bytes came through untouched.
        EXPECT_EQ(after.pixels, expected.pixels);
    }
}

TEST(PngCarrier, ChunksDescribingThePictureAreKept)
{
    TempDir dir;
    // Text before and after the image, time, gamma, chromaticities, ICC profile, sRGB,
    // physical size, suggested palette, background, significant bits, an unknown chunk.
    for (const std::string name : {"ct1n0g04.png", "ctzn0g04.png", "cm9n0g04.png", "g03n2c08.png", "ccwn2c08.png",
                                   "cdun2c08.png", "ps1n2c16.png", "bgwn6a08.png", "cs5n2c08.png", "ch1n3p04.png",
                                   "cm0n0g04.png", "ctjn0g04.png", "f99n0g04.png"}) {
        SCOPED_TRACE(name);
        std::string source = suitePath(name);
        PngGeometry g;
        std::string error;
        ASSERT_TRUE(readPngGeometry(source, g, error)) << error;
        auto expected = chunkTypes(source);
        if (g.needsConversion) {
            const std::string converted = dir.file("c-" + name);
            ASSERT_TRUE(convert(source, converted, error)) << error;
            // Conversion drops these chunks; every other chunk type must survive both conversion
            // and the rewrite.
            for (const char* layout : {"PLTE", "tRNS", "bKGD", "hIST", "sBIT"})
                expected.erase(layout);
            EXPECT_EQ(chunkTypes(converted), expected);
            source = converted;
        }
        PatternBits bits(1000);
        const std::string out = dir.file(name);
        ASSERT_TRUE(rewrite(source, out, bits, error)) << error;
        EXPECT_EQ(chunkTypes(out), expected);
    }
}

// A private, safe-to-copy chunk inserted into a copy of `source` before `beforeType`.
void insertChunk(const std::string& source, const std::string& target, const std::string& beforeType,
                 const std::string& type, const std::string& content)
{
    auto b = readFile(source);
    std::vector<std::uint8_t> chunk;
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back(static_cast<std::uint8_t>(content.size() >> shift));
    chunk.insert(chunk.end(), type.begin(), type.end());
    chunk.insert(chunk.end(), content.begin(), content.end());
    // The CRC covers type and content but not the length, hence the 4-byte offset.
    const auto crc = static_cast<std::uint32_t>(crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4)));
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back(static_cast<std::uint8_t>(crc >> shift));
    // Stepping back 4 bytes places the new chunk before the length field of the first chunk whose
    // type is beforeType.
    const auto at = std::search(b.begin(), b.end(), beforeType.begin(), beforeType.end()) - 4;
    b.insert(at, chunk.begin(), chunk.end());
    writeFile(target, b);
}

TEST(PngCarrier, UnknownSafeToCopyChunksAreKeptOnTheirSideOfTheImage)
{
    TempDir dir;
    const std::string withOne = dir.file("one.png"), withBoth = dir.file("both.png"), out = dir.file("out.png");
    insertChunk(suitePath("basn2c08.png"), withOne, "IDAT", "prEa", "before the image");
    insertChunk(withOne, dir.file("two.png"), "IEND", "prLa", "after the image");
    // Inserted before IEND after prLa, so the text chunk follows it; the length 18 keeps the NUL
    // between keyword and text, which a plain C string would cut off.
    insertChunk(dir.file("two.png"), withBoth, "IEND", "tEXt", std::string("Comment\0late words", 18));
    PatternBits bits(100);
    std::string error;
    ASSERT_TRUE(rewrite(withBoth, out, bits, error)) << error;
    const auto b = readFile(out);
    const std::string text(b.begin(), b.end());
    // Positions are compared against the first "IDAT" in the output.
    const auto early = text.find("prEa"), idat = text.find("IDAT"), late = text.find("prLa");
    ASSERT_NE(early, std::string::npos);
    ASSERT_NE(late, std::string::npos);
    EXPECT_LT(early, idat);
    EXPECT_GT(late, idat);
    EXPECT_NE(text.find("before the image"), std::string::npos);
    EXPECT_NE(text.find("after the image"), std::string::npos);
    EXPECT_GT(text.find("late words"), idat);
    EXPECT_NE(text.find("late words"), std::string::npos);
}

TEST(PngCarrier, DamagedSuitePicturesAreRefusedWithAReason)
{
    TempDir dir;
    const auto damaged = pngSuiteNames(true);
    // An empty list would let the loop pass without checking anything.
    ASSERT_FALSE(damaged.empty());
    for (const std::string& name : damaged) {
        SCOPED_TRACE(name);
        const std::string path = suitePath(name);
        const auto before = readFile(path);
        std::string error;
        PngGeometry g;
        // A picture counts as refused at whichever stage fails first: geometry, conversion or
        // rewrite; each must leave an error text and the source file unchanged.
        bool refused = !readPngGeometry(path, g, error);
        if (!refused) {
            PatternBits bits(64);
            std::string source = path;
            if (g.needsConversion) {
                refused = !convert(path, dir.file("c-" + name), error);
                source = dir.file("c-" + name);
            }
            if (!refused)
                refused = !rewrite(source, dir.file(name), bits, error);
        }
        EXPECT_TRUE(refused);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(readFile(path), before);
    }
}

TEST(PngCarrier, SignatureAndHeaderGeometry)
{
    PngGeometry g;
    std::string error;
    ASSERT_TRUE(readPngGeometry(suitePath("basn6a16.png"), g, error)) << error;
    EXPECT_EQ(g.width, 32u);
    EXPECT_EQ(g.height, 32u);
    EXPECT_EQ(g.bitDepth, 16);
    EXPECT_EQ(g.channels, 4);
    EXPECT_EQ(g.carryingChannels, 3);
    // 32 by 32 pixels with three of the four channels carrying; alpha is excluded.
    EXPECT_EQ(g.carryingSamples(), 32u * 32u * 3u);
    ASSERT_TRUE(readPngGeometry(suitePath("basn3p08.png"), g, error));
    EXPECT_TRUE(g.needsConversion);
    // A palette picture reports needsConversion and no carrying samples until converted.
    EXPECT_EQ(g.carryingSamples(), 0u);
    const auto bytes = readFile(suitePath("basn0g08.png"));
    EXPECT_TRUE(hasPngSignature(bytes.data(), bytes.size()));
    // Starting one byte late breaks the signature.
    EXPECT_FALSE(hasPngSignature(bytes.data() + 1, bytes.size() - 1));
}

} // namespace
