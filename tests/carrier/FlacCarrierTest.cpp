// Proves that a FLAC stream rewritten block by block keeps every sample except the lowest
// bit of those it was given bits for, keeps its rate, channels, width, block size and
// metadata, passes the reference decoder's test, and that damaged streams are refused
// with a reason.
#include "FlacCarrier.h"
#include "PatternBits.h"
#include "TempDir.h"

#include <FLAC/metadata.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace velmoran;
using namespace velmoran::test;

namespace {

std::string fixture(const std::string& name)
{
    // The fixtures live in a flac folder next to the folder named by VELMORAN_VECTORS_DIR.
    return std::string(VELMORAN_VECTORS_DIR) + "/../flac/" + name;
}

// Lets unique_ptr close the FILE; unique_ptr calls the deleter only for a non-null pointer, so a
// failed fopen is never passed to fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Runs the rewriter in its required order: open, then rewriteNext until atEnd, then finish. The
// first failure stops the loop and skips finish, and the error text is copied out either way. The
// output FILE closes when the function returns.
bool rewrite(const std::string& in, const std::string& out, LowBitSupply& bits, std::string& error)
{
    // "w+b" creates or truncates the output and opens it for reading as well as writing.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(out.c_str(), "w+b"));
    FlacRewriter rewriter;
    bool ok = rewriter.open(in, file.get());
    while (ok && !rewriter.atEnd())
        ok = rewriter.rewriteNext(bits);
    ok = ok && rewriter.finish();
    error = rewriter.error();
    return ok;
}

std::vector<std::int32_t> samplesOf(const std::string& path)
{
    FlacSampleReader reader;
    EXPECT_TRUE(reader.open(path)) << reader.error();
    // One slot more than the header announces, so a reader that delivers extra samples is caught
    // by the callers' size checks.
    std::vector<std::int32_t> all(reader.geometry().carryingSamples() + 1);
    all.resize(reader.read(all.data(), all.size()));
    EXPECT_EQ(reader.error(), "");
    return all;
}

bool flacToolPresent()
{
    // std::system returns 0 only when the shell ran flac and flac exited with status 0.
    return std::system("flac --version >/dev/null 2>&1") == 0;
}

struct Stream {
    const char* name;
    std::uint32_t channels;
    std::uint32_t bits;
};

class FlacStreams : public testing::TestWithParam<Stream> {};

TEST_P(FlacStreams, KeepEverySampleButTheLowBitsGivenAndStayValid)
{
    const Stream s = GetParam();
    TempDir dir;
    const std::string source = fixture(s.name), out = dir.file(s.name);
    FlacGeometry before;
    std::string error;
    ASSERT_TRUE(readFlacGeometry(source, before, error)) << error;
    EXPECT_EQ(before.channels, s.channels);
    EXPECT_EQ(before.bitsPerSample, s.bits);

    // For stereo-24bit.flac this is 24000 / 2 + 3 = 12003 samples, which falls inside the sixth
    // block of 1152 frames * 2 channels = 2304 samples.
    const std::uint64_t used = before.carryingSamples() / 2 + 3; // ends inside a block
    PatternBits bits(used);
    ASSERT_TRUE(rewrite(source, out, bits, error)) << error;

    FlacGeometry after;
    ASSERT_TRUE(readFlacGeometry(out, after, error)) << error;
    EXPECT_EQ(after.sampleRate, before.sampleRate);
    EXPECT_EQ(after.channels, before.channels);
    EXPECT_EQ(after.bitsPerSample, before.bitsPerSample);
    EXPECT_EQ(after.maxBlockSize, before.maxBlockSize);
    EXPECT_EQ(after.totalFrames, before.totalFrames);

    const auto original = samplesOf(source), changed = samplesOf(out);
    ASSERT_EQ(original.size(), before.carryingSamples());
    ASSERT_EQ(changed.size(), original.size());
    std::size_t wrong = 0;
    for (std::size_t k = 0; k < original.size(); ++k) {
        // Within the first `used` samples, OR-ing 1 into both values compares every bit except the
        // lowest, and the lowest bit must equal the pattern. Later samples must be unchanged.
        const bool ok = k < used ? (original[k] | 1) == (changed[k] | 1) && (changed[k] & 1) == PatternBits::bitAt(k)
                                 : original[k] == changed[k];
        wrong += ok ? 0 : 1;
    }
    EXPECT_EQ(wrong, 0u);

    // The skip comes after the sample checks, so their results still count; only the external
    // decoder's test is left out.
    if (!flacToolPresent())
        GTEST_SKIP() << "flac is not installed: the reference decoder's test was not run";
    // The path is single-quoted for the shell.
    EXPECT_EQ(std::system(("flac --silent --test '" + out + "'").c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(Widths, FlacStreams,
                         testing::Values(Stream{"mono-16bit.flac", 1, 16}, Stream{"stereo-16bit.flac", 2, 16},
                                         Stream{"mono-24bit.flac", 1, 24}, Stream{"stereo-24bit.flac", 2, 24},
                                         Stream{"stereo-8bit.flac", 2, 8}, Stream{"tagged-16bit.flac", 2, 16}));

// Moves low bytes inward by one, alternately up and down, keeping them within 0 to 255.
class StepLowBytes : public LowByteEditor {
public:
    void edit(std::uint8_t* lowBytes, std::size_t count) override
    {
        // seen_ keeps counting across calls, so the up/down alternation continues across block
        // boundaries.
        for (std::size_t k = 0; k < count; ++k, ++seen_) {
            // Even positions go up unless already 255. Odd positions go down, unless they are
            // already 0, in which case they go up. Every value stays within 0..255.
            const bool up = seen_ % 2 == 0 ? lowBytes[k] < 255 : lowBytes[k] == 0;
            lowBytes[k] = static_cast<std::uint8_t>(up ? lowBytes[k] + 1 : lowBytes[k] - 1);
        }
    }

private:
    std::uint64_t seen_ = 0;
};

// A sample's low byte is its lowest eight bits (an 8-bit sample's value plus 128), and a
// changed low byte moves the sample by the difference, never out of its range.
TEST_P(FlacStreams, LowBytesMoveTheirSamplesByTheDifference)
{
    const Stream s = GetParam();
    TempDir dir;
    const std::string source = fixture(s.name), out = dir.file(s.name);
    const auto original = samplesOf(source);
    FlacSampleReader reader;
    ASSERT_TRUE(reader.open(source)) << reader.error();
    // One extra slot, so readLowBytes returning more than the sample count fails the equality
    // check.
    std::vector<std::uint8_t> low(original.size() + 1);
    ASSERT_EQ(reader.readLowBytes(low.data(), low.size()), original.size());
    for (std::size_t k = 0; k < original.size(); ++k)
        ASSERT_EQ(low[k], static_cast<std::uint8_t>(s.bits == 8 ? original[k] + 128 : original[k])) << k;

    {
        // The enclosing block closes the output file before samplesOf reads it back.
        std::unique_ptr<std::FILE, FileCloser> file(std::fopen(out.c_str(), "w+b"));
        FlacRewriter rewriter;
        ASSERT_TRUE(rewriter.open(source, file.get())) << rewriter.error();
        StepLowBytes editor;
        // Each call rewrites one block's low bytes through the editor, and ASSERT_TRUE ends the
        // test at the first failure.
        while (!rewriter.atEnd())
            ASSERT_TRUE(rewriter.rewriteNextLowBytes(editor)) << rewriter.error();
        ASSERT_TRUE(rewriter.finish()) << rewriter.error();
    }
    const auto changed = samplesOf(out);
    ASSERT_EQ(changed.size(), original.size());
    std::size_t wrong = 0;
    for (std::size_t k = 0; k < original.size(); ++k) {
        // Recomputes the editor's rule from the original low byte and the index. This relies on
        // the editor seeing the samples in reading order, with seen_ starting at 0.
        const bool up = k % 2 == 0 ? low[k] < 255 : low[k] == 0;
        wrong += changed[k] != original[k] + (up ? 1 : -1);
    }
    EXPECT_EQ(wrong, 0u);
}

TEST(FlacCarrier, MetadataBlocksAreKeptAndTheSeekTableRebuilt)
{
    TempDir dir;
    const std::string source = fixture("tagged-16bit.flac"), out = dir.file("tagged.flac");
    // The tagged fixture's comments and front-cover picture must come through the rewrite
    // unchanged.
    PatternBits bits(5000);
    std::string error;
    ASSERT_TRUE(rewrite(source, out, bits, error)) << error;

    FLAC__StreamMetadata* tags = nullptr;
    ASSERT_TRUE(FLAC__metadata_get_tags(out.c_str(), &tags));
    std::vector<std::string> comments;
    for (FLAC__uint32 k = 0; k < tags->data.vorbis_comment.num_comments; ++k)
        comments.emplace_back(reinterpret_cast<const char*>(tags->data.vorbis_comment.comments[k].entry));
    FLAC__metadata_object_delete(tags);
    EXPECT_NE(std::find(comments.begin(), comments.end(), "TITLE=Carrier test"), comments.end());
    EXPECT_NE(std::find(comments.begin(), comments.end(), "ARTIST=Velmoran tests"), comments.end());

    FLAC__StreamMetadata* picture = nullptr;
    // Passing unsigned(-1) for each maximum size and depth lets a cover of any dimensions match.
    ASSERT_TRUE(FLAC__metadata_get_picture(out.c_str(), &picture, FLAC__STREAM_METADATA_PICTURE_TYPE_FRONT_COVER,
                                           nullptr, nullptr, unsigned(-1), unsigned(-1), unsigned(-1), unsigned(-1)));
    // The embedded cover must be byte for byte the same as this PNG.
    const auto cover = readFile(vectorPath("pngsuite/basn2c08.png"));
    EXPECT_EQ(std::vector<std::uint8_t>(picture->data.picture.data,
                                        picture->data.picture.data + picture->data.picture.data_length),
              cover);
    FLAC__metadata_object_delete(picture);

    // The seek table points at the new stream's blocks: every point lies on a block start.
    FLAC__Metadata_SimpleIterator* it = FLAC__metadata_simple_iterator_new();
    ASSERT_TRUE(FLAC__metadata_simple_iterator_init(it, out.c_str(), true, false));
    bool seekTable = false;
    // In a do-while, continue jumps to the condition, so blocks that are not seek tables still
    // advance the iterator.
    do {
        if (FLAC__metadata_simple_iterator_get_block_type(it) != FLAC__METADATA_TYPE_SEEKTABLE)
            continue;
        FLAC__StreamMetadata* table = FLAC__metadata_simple_iterator_get_block(it);
        seekTable = true;
        EXPECT_TRUE(FLAC__format_seektable_is_legal(&table->data.seek_table));
        ASSERT_GT(table->data.seek_table.num_points, 0u);
        for (FLAC__uint32 k = 0; k < table->data.seek_table.num_points; ++k) {
            const FLAC__StreamMetadata_SeekPoint& p = table->data.seek_table.points[k];
            EXPECT_NE(p.sample_number, FLAC__STREAM_METADATA_SEEKPOINT_PLACEHOLDER);
            // Each point must fall on a multiple of 1152 frames, the block length this test
            // expects.
            EXPECT_EQ(p.sample_number % 1152, 0u);
        }
        FLAC__metadata_object_delete(table);
    } while (FLAC__metadata_simple_iterator_next(it));
    FLAC__metadata_simple_iterator_delete(it);
    EXPECT_TRUE(seekTable);
}

// A copy of the stereo fixture with one change.
struct Damage {
    const char* what;
    std::size_t (*offset)(std::size_t length); // where a byte is flipped; npos truncates instead
    bool truncate;
};

TEST(FlacCarrier, DamagedStreamsAreRefusedWithAReason)
{
    // Byte 0 lies in the stream marker, and byte 8 lies in the stream information after the 4-byte
    // marker and the 4-byte block header. n / 2 and n - 3 land in the audio, and the last case
    // keeps only two thirds of the file.
    const Damage cases[] = {
        {"marker", [](std::size_t) { return std::size_t{0}; }, false},
        {"stream information", [](std::size_t) { return std::size_t{8}; }, false},
        {"audio in the middle", [](std::size_t n) { return n / 2; }, false},
        {"last block", [](std::size_t n) { return n - 3; }, false},
        {"cut short", [](std::size_t n) { return n * 2 / 3; }, true},
    };
    TempDir dir;
    const auto good = readFile(fixture("stereo-16bit.flac"));
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        // Each case starts from a fresh copy of the good stream.
        auto bytes = good;
        const std::size_t at = d.offset(bytes.size());
        if (d.truncate)
            bytes.resize(at);
        else
            bytes[at] ^= 0x5A;
        const std::string path = dir.file("damaged.flac");
        writeFile(path, bytes);
        PatternBits bits(1000);
        std::string error;
        EXPECT_FALSE(rewrite(path, dir.file("out.flac"), bits, error));
        EXPECT_FALSE(error.empty());
        FlacSampleReader reader;
        std::vector<std::int32_t> all(100000);
        // Reading counts as a success only when open works, at least one sample comes back and no
        // error is recorded; every kind of damage must break one of these.
        const bool read = reader.open(path) && reader.read(all.data(), all.size()) > 0 && reader.error().empty();
        EXPECT_FALSE(read);
        // Neither the rewrite nor the reader may change the damaged input.
        EXPECT_EQ(readFile(path), bytes);
    }
}

TEST(FlacCarrier, MarkerAndGeometryFromTheFirstBlock)
{
    FlacGeometry g;
    std::string error;
    ASSERT_TRUE(readFlacGeometry(fixture("stereo-24bit.flac"), g, error)) << error;
    EXPECT_EQ(g.sampleRate, 8000u);
    EXPECT_EQ(g.channels, 2u);
    EXPECT_EQ(g.bitsPerSample, 24u);
    EXPECT_EQ(g.maxBlockSize, 1152u);
    EXPECT_EQ(g.totalFrames, 12000u);
    // The carrying samples are frames times channels: 12000 * 2 = 24000.
    EXPECT_EQ(g.carryingSamples(), 24000u);
    // A WAV file lacks the FLAC marker and must be refused with an error.
    EXPECT_FALSE(readFlacGeometry(vectorPath("sound-16bit.wav"), g, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
