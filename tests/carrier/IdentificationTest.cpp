// Proves how a carrier file is classified, which geometry lands in the shared state, and
// which message or question the user gets for each kind of file, on both sides.
#include "BmpFixtures.h"
#include "CarrierAnalysis.h"
#include "CarrierIdentification.h"
#include "MessageIds.h"
#include "RecordingServices.h"
#include "StringTable.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

using namespace velmoran;
using namespace velmoran::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the characters of s without any terminator, so put(b, "RIFF") adds exactly four bytes.
void put(Bytes& b, std::string_view s)
{
    b.insert(b.end(), s.begin(), s.end());
}

// Appends the lowest `size` bytes of v, least significant first: putLe(b, 236, 4) adds EC 00 00
// 00, and any bits above 8 * size are dropped.
void putLe(Bytes& b, std::uint32_t v, int size)
{
    for (int i = 0; i < size; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A canonical wave file: RIFF header, 16-byte format chunk, data chunk of 200 bytes.
Bytes wav(unsigned bits, char magic = 'W')
{
    // Layout of the result: "RIFF" at 0, its size at 4, "WAVE" at 8, "fmt " at 12, the 16-byte
    // format body at 20 to 35, "data" at 36, its size at 40 and 200 sample bytes from 44 to the
    // end at 244.
    Bytes b;
    put(b, "RIFF");
    // The RIFF size counts everything after its own field: 36 header bytes from offset 8 plus 200
    // samples gives 236, the file length 244 minus 8.
    putLe(b, 36 + 200, 4);
    // Byte 8 is the first letter of "WAVE", so another magic, as in WavWithoutW, spoils only that
    // letter and leaves every later offset where it was.
    b.push_back(static_cast<std::uint8_t>(magic));
    put(b, "AVEfmt ");
    putLe(b, 16, 4);
    putLe(b, 1, 2); // PCM
    putLe(b, 1, 2); // mono
    putLe(b, 8000, 4);
    // Byte rate and block align use integer division, so below 8 bits the block align is 0;
    // wav(0x118) writes 280000 and 35.
    putLe(b, 8000 * bits / 8, 4);
    putLe(b, bits / 8, 2);
    // Both bytes are written, so wav(0x118) puts 0x18 at byte 34 and 0x01 at byte 35; the table
    // expects bitsPerSample 0x18 and a BadWav verdict for that file.
    putLe(b, bits, 2); // bytes 34 and 35
    put(b, "data");
    putLe(b, 200, 4);
    // The 200 sample bytes match the stated data size exactly, so the canonical file holds what
    // its headers announce and no more.
    b.resize(b.size() + 200, 0x80);
    return b;
}

// A voice file: its 26-byte header, one sound-data block of 8-bit samples, the terminator.
Bytes voc(char magic = 'C', std::uint32_t statedSize = 152)
{
    Bytes b;
    // The magic and the rest of the signature fill bytes 0 to 19, three 2-byte words fill 20 to
    // 25, the block type sits at 26 and its 3-byte size at 27 to 29.
    b.push_back(static_cast<std::uint8_t>(magic));
    put(b, "reative Voice File\x1a");
    putLe(b, 0x1A, 2);
    putLe(b, 0x010A, 2);
    putLe(b, 0x1129, 2);
    b.push_back(1);
    // The default 152 counts the rate byte, the codec byte and 150 samples; 400 makes the block
    // reach past the 183-byte file, as VocBlockBeyondTheEnd needs.
    putLe(b, statedSize, 3);
    b.push_back(0x83); // rate code
    b.push_back(0);    // 8-bit PCM
    b.resize(b.size() + 150, 0x80);
    // A zero block type at offset 182 ends the file, so the samples occupy bytes 32 to 181 and the
    // expected run stops at 182.
    b.push_back(0);
    return b;
}

// The canonical wave file with its "data" chunk's size or tag changed.
Bytes wavWithData(std::uint32_t statedSize, std::string_view tag = "data")
{
    // Starts from the 16-bit canonical file, whose data tag lies at bytes 36 to 39 and its size at
    // 40 to 43; a stated size of 201 claims one byte more than the 200 present.
    Bytes b = wav(16);
    std::copy(tag.begin(), tag.end(), b.begin() + 36);
    for (int i = 0; i < 4; ++i)
        b[40 + i] = static_cast<std::uint8_t>(statedSize >> (8 * i));
    return b;
}

// A wave file whose samples lie behind a "LIST" chunk, with a 40-byte extensible format.
Bytes wavWithChunksFirst()
{
    Bytes b;
    put(b, "RIFF");
    // The RIFF size is left 0; the table still expects this file to be accepted.
    putLe(b, 0, 4);
    put(b, "WAVE");
    put(b, "LIST");
    // The 6-byte LIST chunk moves "fmt " to byte 26, so byte 34 holds the low byte of the 0xFFFE
    // format tag and the bit count 24 lands at bytes 48 and 49.
    putLe(b, 6, 4);
    put(b, "INFOab");
    put(b, "fmt ");
    putLe(b, 40, 4);
    putLe(b, 0xFFFE, 2);
    putLe(b, 1, 2);
    putLe(b, 8000, 4);
    putLe(b, 24000, 4);
    putLe(b, 3, 2);
    putLe(b, 24, 2);
    // These 24 zero bytes complete the 40-byte format body, putting "data" at 74, its size at 78
    // and 300 samples from 82 to 382.
    b.resize(b.size() + 24, 0);
    put(b, "data");
    putLe(b, 300, 4);
    b.resize(b.size() + 300, 0x11);
    return b;
}

// A bitmap header with any bit count and compression, followed by zero bytes.
Bytes bmpHeader(unsigned bits, std::uint32_t compression = 0, char magic = 'B', std::uint32_t height = 4)
{
    Bytes b;
    // Magic at bytes 0 and 1, file size 300, pixel offset 54, a 40-byte info header, width 4 and
    // the given height, then planes, bits and compression.
    b.push_back(static_cast<std::uint8_t>(magic));
    b.push_back('M');
    putLe(b, 300, 4);
    putLe(b, 0, 4);
    putLe(b, 54, 4);
    putLe(b, 40, 4);
    putLe(b, 4, 4);
    putLe(b, height, 4);
    putLe(b, 1, 2);
    putLe(b, bits, 2);        // bytes 28 and 29
    putLe(b, compression, 4); // byte 30 on
    // Padding to 300 bytes lets a 24-bit picture of 4 rows of 12 bytes fit from 54 to 102, while
    // height 40 needs 480 bytes from 54 and runs past the end.
    b.resize(300, 0);
    return b;
}

// Builds a complete palette picture through buildBmp: one palette entry per index, and pixel (r,
// x) takes index (r + x) mod 2^bits, so each row uses several indices.
Bytes palettePicture(std::uint16_t bits, int width = 6, int height = 4)
{
    BmpSpec s{.width = width, .height = height, .bits = bits};
    // The green component i * 3 wraps through the uint8_t cast for the larger palettes.
    for (unsigned i = 0; i < (1u << bits); ++i)
        s.palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 3), 9});
    for (int r = 0; r < height; ++r) {
        std::vector<std::uint8_t> row;
        for (int x = 0; x < width; ++x)
            row.push_back(static_cast<std::uint8_t>((r + x) % (1 << bits)));
        s.rows.push_back(row);
    }
    return buildBmp(s);
}

// Each length becomes a line of that many 'x' followed by CRLF; text({40, 50, 60}) is 156 bytes
// long.
Bytes text(std::initializer_list<std::size_t> lineLengths)
{
    Bytes b;
    for (std::size_t n : lineLengths) {
        b.resize(b.size() + n, 'x');
        put(b, "\r\n");
    }
    return b;
}

// Copies the characters of s, which allows a text file of an exact byte length such as 99.
Bytes bytesOf(std::string_view s)
{
    return Bytes(s.begin(), s.end());
}

// ---- analyzeCarrierFile: verdict and geometry ----

struct AnalysisCase {
    const char* name;
    const char* fileName;
    Bytes bytes;
    // The verdict analyzeCarrierFile must return; kind, bits and headerSize are the descriptor
    // fields expected afterwards, refused files included.
    CarrierVerdict verdict;
    CarrierKind kind;
    int bits;
    std::int64_t headerSize;
};

// Names the case in test listings.
void PrintTo(const AnalysisCase& c, std::ostream* os)
{
    *os << c.name;
}

// clang-format off
const AnalysisCase kAnalysis[] = {
    {"Wav1Bit", "s.wav", wav(1), CarrierVerdict::BadWav, CarrierKind::Wav, 1, 64},
    {"Wav4BitAdpcm", "s.wav", wav(4), CarrierVerdict::BadWav, CarrierKind::Wav, 4, 64},
    {"Wav5Bit", "s.wav", wav(5), CarrierVerdict::BadWav, CarrierKind::Wav, 5, 64},
    {"Wav8Bit", "s.wav", wav(8), CarrierVerdict::Accepted, CarrierKind::Wav, 8, 64},
    {"Wav16Bit", "s.wav", wav(16), CarrierVerdict::Accepted, CarrierKind::Wav, 16, 64},
    {"Wav24Bit", "s.wav", wav(24), CarrierVerdict::Accepted, CarrierKind::Wav, 24, 64},
    {"Wav31Bit", "s.wav", wav(31), CarrierVerdict::BadWav, CarrierKind::Wav, 31, 64},
    {"Wav32Bit", "s.wav", wav(32), CarrierVerdict::Accepted, CarrierKind::Wav, 32, 64},
    {"Wav64BitFloat", "s.wav", wav(64), CarrierVerdict::BadWav, CarrierKind::Wav, 64, 64},
    {"Wav280BitHighByteSet", "s.wav", wav(0x118), CarrierVerdict::BadWav, CarrierKind::Wav, 0x18, 64},
    {"WavWithoutW", "s.wav", wav(16, 'X'), CarrierVerdict::BadWav, CarrierKind::Wav, 16, 64},
    {"Bmp1Bit", "p.bmp", bmpHeader(1), CarrierVerdict::BitmapTooFewBits, CarrierKind::Bitmap, 1, 0},
    {"Bmp4Bit", "p.bmp", bmpHeader(4), CarrierVerdict::Bitmap4Bit, CarrierKind::Bitmap, 4, 128},
    {"Bmp5Bit", "p.bmp", bmpHeader(5), CarrierVerdict::BadBitmap, CarrierKind::Bitmap, 5, 0},
    {"Bmp8Bit", "p.bmp", bmpHeader(8), CarrierVerdict::Bitmap8Bit, CarrierKind::Bitmap, 8, 1088},
    {"Bmp16Bit", "p.bmp", bmpHeader(16), CarrierVerdict::Accepted, CarrierKind::Bitmap, 16, 262208},
    {"Bmp24Bit", "p.bmp", bmpHeader(24), CarrierVerdict::Accepted, CarrierKind::Bitmap, 24, 64},
    {"Bmp31Bit", "p.bmp", bmpHeader(31), CarrierVerdict::BadBitmap, CarrierKind::Bitmap, 31, 0},
    {"Bmp32Bit", "p.bmp", bmpHeader(32), CarrierVerdict::Accepted, CarrierKind::Bitmap, 32, 68},
    {"Bmp64Bit", "p.bmp", bmpHeader(64), CarrierVerdict::BadBitmap, CarrierKind::Bitmap, 64, 0},
    {"BmpRle", "p.bmp", bmpHeader(8, 1), CarrierVerdict::CompressedBitmap, CarrierKind::Bitmap, 8, 0},
    {"BmpWithoutB", "p.bmp", bmpHeader(24, 0, 'X'), CarrierVerdict::BadBitmap, CarrierKind::Bitmap, 24, 0},
    {"DibExtension", "p.dib", bmpHeader(24), CarrierVerdict::Accepted, CarrierKind::Bitmap, 24, 64},
    {"ExtensionInAnyCase", "Picture.Bmp", bmpHeader(24), CarrierVerdict::Accepted, CarrierKind::Bitmap, 24, 64},
    {"WaveByContentUnderAnotherName", "a.wav.backup", wav(16), CarrierVerdict::Accepted, CarrierKind::Wav, 16, 64},
    {"WaveByContentWithoutExtension", "data.bin", wav(16), CarrierVerdict::Accepted, CarrierKind::Wav, 16, 64},
    {"PictureByContentUnderASoundName", "s.bmp.wav", bmpHeader(24), CarrierVerdict::Accepted, CarrierKind::Bitmap, 24, 64},
    {"OnlyTheFinalExtensionCounts", "s.voc.bmp", bmpHeader(24), CarrierVerdict::Accepted, CarrierKind::Bitmap, 24, 64},
    {"ExtensionInsideTheNameOnly", "a.wav.backup", Bytes(200, 1), CarrierVerdict::NotRecognized, CarrierKind::None, 0, 0},
    {"Voc", "s.voc", voc(), CarrierVerdict::Accepted, CarrierKind::Voc, 8, 48},
    {"VocWithoutC", "s.VOC", voc('X'), CarrierVerdict::BadVoc, CarrierKind::Voc, 8, 48},
    {"TextBeforeExtension", "x.WAV", text({40, 50, 60}), CarrierVerdict::Accepted, CarrierKind::Text, 0, 0},
    {"UnknownContentAndName", "data.bin", Bytes(200, 1), CarrierVerdict::NotRecognized, CarrierKind::None, 0, 0},
    // Sample data the headers do not lead to: refused before anything is written.
    {"WavDataSizeBeyondTheEnd", "s.wav", wavWithData(201), CarrierVerdict::SamplesNotFound, CarrierKind::Wav, 16, 64},
    {"WavWithoutDataChunk", "s.wav", wavWithData(200, "dat_"), CarrierVerdict::SamplesNotFound, CarrierKind::Wav, 16, 64},
    {"VocBlockBeyondTheEnd", "s.voc", voc('C', 400), CarrierVerdict::SamplesNotFound, CarrierKind::Voc, 8, 48},
    {"BmpRowsBeyondTheEnd", "p.bmp", bmpHeader(24, 0, 'B', 40), CarrierVerdict::SamplesNotFound, CarrierKind::Bitmap, 24, 64},
    // The format chunk found wherever it lies: byte 34 of this file is no bit count.
    {"WavChunksBeforeTheFormat", "s.wav", wavWithChunksFirst(), CarrierVerdict::Accepted, CarrierKind::Wav, 24, 64},
    {"Only99Bytes", "p.bmp", Bytes(99, 'x'), CarrierVerdict::NotRecognized, CarrierKind::None, 0, 0},
};
// clang-format on

class Analysis : public ::testing::TestWithParam<AnalysisCase> {};

// Each case writes its bytes under its own file name in a fresh directory, so name and content
// vary independently.
TEST_P(Analysis, VerdictAndGeometry)
{
    const AnalysisCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file(c.fileName);
    writeFile(path, c.bytes);
    CarrierDescriptor d;
    // The descriptor is checked after every verdict, so refused files must still report what was
    // read: a 4-bit wave gives kind Wav, 4 bits and header size 64.
    EXPECT_EQ(analyzeCarrierFile(path, d), c.verdict);
    EXPECT_EQ(d.kind, c.kind);
    EXPECT_EQ(d.bitsPerSample, c.bits);
    EXPECT_EQ(d.headerSize, c.headerSize);
    // A text carrier's size is line-based, as TextCarrierSizeIsItsLineCount shows, so the
    // byte-length check applies to the other kinds only.
    if (c.kind != CarrierKind::Text) {
        EXPECT_EQ(d.size, static_cast<std::int64_t>(c.bytes.size()));
    }
}

// Case names become test names, so each must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, Analysis, ::testing::ValuesIn(kAnalysis),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(Analysis, FolderNamesNeverCount)
{
    TempDir dir;
    // Folders whose names carry carrier extensions: the picture inside is still classified by its
    // own name and content, and the extensionless "notes" inside "sounds.wav" is not taken for a
    // wave.
    std::filesystem::create_directory(dir.path() / "DATA.VOC");
    std::filesystem::create_directory(dir.path() / "sounds.wav");
    const std::string picture = (dir.path() / "DATA.VOC" / "PICTURE.BMP").string();
    const std::string plain = (dir.path() / "sounds.wav" / "notes").string();
    writeFile(picture, bmpHeader(24));
    writeFile(plain, Bytes(200, 1));
    CarrierDescriptor d;
    EXPECT_EQ(analyzeCarrierFile(picture, d), CarrierVerdict::Accepted);
    EXPECT_EQ(d.kind, CarrierKind::Bitmap);
    CarrierDescriptor other;
    EXPECT_EQ(analyzeCarrierFile(plain, other), CarrierVerdict::NotRecognized);
}

// Where the samples of a file lie by its own headers, from the kind's fixed offset on.
struct SampleRunCase {
    const char* name;
    const char* fileName;
    Bytes bytes;
    int bits;
    // Expected spans, each half-open: {64, 244} ends at the canonical wave's length.
    std::vector<SampleSpan> runs;
};

void PrintTo(const SampleRunCase& c, std::ostream* os)
{
    *os << c.name;
}

// Every run is expected to start at the later of the kind's fixed offset, 64 for waves and bitmaps
// and 48 for voice files, and the first sample byte.
const SampleRunCase kSampleRuns[] = {
    // Data from 44: the fixed offset 64 is later.
    {"CanonicalWave", "s.wav", wav(16), 16, {{64, 244}}},
    // 24-bit samples from 82: the fixed offset lies before them.
    {"ChunksBeforeTheFormat", "s.wav", wavWithChunksFirst(), 24, {{82, 382}}},
    // Rate and codec bytes and the terminator are no samples.
    {"VoiceBlock", "s.voc", voc(), 8, {{48, 182}}},
    // 4 rows of 12 bytes from 54, but not before 64.
    {"Bitmap24", "p.bmp", bmpHeader(24), 24, {{64, 102}}},
    {"Bitmap16BeyondItsRows", "p.bmp", bmpHeader(16), 16, {}},
};

class SampleRuns : public ::testing::TestWithParam<SampleRunCase> {};

TEST_P(SampleRuns, FollowTheHeaders)
{
    const SampleRunCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file(c.fileName);
    writeFile(path, c.bytes);
    CarrierDescriptor d;
    // ASSERT stops the case on refusal, since the spans would mean nothing then.
    ASSERT_EQ(analyzeCarrierFile(path, d), CarrierVerdict::Accepted);
    EXPECT_EQ(d.samples.bits, c.bits);
    // The run count must match exactly; Bitmap16BeyondItsRows expects none, since its expected
    // header size of 262208 lies far past the 300-byte file even though the file is accepted.
    ASSERT_EQ(d.samples.count, c.runs.size());
    for (std::size_t k = 0; k < c.runs.size(); ++k) {
        EXPECT_EQ(d.samples.spans[k].begin, c.runs[k].begin) << "run " << k;
        EXPECT_EQ(d.samples.spans[k].end, c.runs[k].end) << "run " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SampleRuns, ::testing::ValuesIn(kSampleRuns),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(Analysis, TextCarrierSizeIsItsLineCount)
{
    TempDir dir;
    const std::string path = dir.file("t.txt");
    // Four CRLF-terminated lines are expected to give size 3, not 4, and longestLine 40, from the
    // second line.
    writeFile(path, text({10, 40, 20, 30}));
    CarrierDescriptor d;
    ASSERT_EQ(analyzeCarrierFile(path, d), CarrierVerdict::Accepted);
    EXPECT_EQ(d.size, 3);
    EXPECT_EQ(d.longestLine, 40);
}

TEST(Analysis, WhatCannotBeOpened)
{
    TempDir dir;
    CarrierDescriptor d;
    EXPECT_EQ(analyzeCarrierFile(dir.file("missing.bmp"), d), CarrierVerdict::OpenFailed);
    // A directory path is refused as unopenable just like a missing file.
    EXPECT_EQ(analyzeCarrierFile(dir.path().string(), d), CarrierVerdict::OpenFailed);
}

// ---- identifyAndHandleCarrierFile: dialogue and shared state ----

constexpr std::uint8_t kUntouchedBits = 99;
// Neither sentinel appears in any expected case, so finding 99 bits and size -7 after a call
// proves a refused file left those fields untouched.
constexpr std::int64_t kUntouchedSize = -7;

struct IdentifyCase {
    const char* name;
    const char* fileName;
    Bytes bytes;
    bool unhiding;
    std::vector<Answer> answers;
    // The boolean identifyAndHandleCarrierFile must return; stored can be true while result is
    // false, when a question or the line-length check refuses a file already described.
    bool result;
    std::vector<MessageId> shown; // message and question numbers, in order
    bool stored;                  // whether the descriptor reached the state
    CarrierKind kind;
    int bits;
    std::int64_t headerSize;
    std::int64_t size; // -1: the file's length
};

void PrintTo(const IdentifyCase& c, std::ostream* os)
{
    *os << c.name;
}

// clang-format off
const IdentifyCase kIdentify[] = {
    {"Bitmap24", "p.bmp", bmpHeader(24), false, {}, true, {}, true, CarrierKind::Bitmap, 24, 64, -1},
    {"Wave16", "s.WAV", wav(16), false, {}, true, {}, true, CarrierKind::Wav, 16, 64, -1},
    {"Unrecognized", "data.bin", Bytes(200, 1), false, {}, true, {}, true, CarrierKind::Unsupported, 0, 0, -1},
    {"WaveWithoutDataChunk", "s.wav", wavWithData(200, "dat_"), false, {}, false, {msg::kCarrierSamplesNotFound}, false, {}, 0, 0, 0},
    {"Text99BytesIsUnsupported", "t.txt", bytesOf(std::string(97, 'x') + "\r\n"), false, {}, true, {}, true,
     CarrierKind::Unsupported, 0, 0, 99},
    {"BadVoc", "s.voc", voc('X'), false, {}, false, {msg::kInvalidVocFile}, false, {}, 0, 0, 0},
    {"BadWav", "s.wav", wav(4), false, {}, false, {msg::kInvalidWavFile}, false, {}, 0, 0, 0},
    {"BadBitmap", "p.bmp", bmpHeader(31), false, {}, false, {msg::kInvalidBitmapFile}, false, {}, 0, 0, 0},
    {"Compressed", "p.bmp", bmpHeader(8, 2), false, {}, false, {msg::kCompressedBitmap}, false, {}, 0, 0, 0},
    {"TwoBitsOnUnhide", "p.bmp", bmpHeader(2), true, {}, false, {msg::kBitmapTooFewBits}, false, {}, 0, 0, 0},
    {"TwoBitsOnHide", "p.bmp", bmpHeader(2), false, {}, false, {msg::kBitmapTooFewBits}, false, {}, 0, 0, 0},
    {"LongLineRefusedForHiding", "t.txt", text({5, 231, 5}), false, {}, false, {msg::kTextLineTooLong}, true,
     CarrierKind::Text, 0, 0, 2},
    {"LongLineReadForUnhiding", "t.txt", text({5, 231, 5}), true, {}, true, {}, true, CarrierKind::Text, 0, 0, 2},
    {"FirstLineOf231Passes", "t.txt", text({231, 5, 5}), false, {}, true, {}, true, CarrierKind::Text, 0, 0, 2},
    {"FourBitDeclined", "p.bmp", palettePicture(4), false, {Answer::No}, false, {msg::kAskConvert4BitBitmap}, true,
     CarrierKind::Bitmap, 4, 128, -1},
    {"FourBitOnUnhide", "p.bmp", palettePicture(4), true, {}, true, {}, true, CarrierKind::Bitmap, 4, 128, -1},
    {"EightBitKept", "p.bmp", palettePicture(8), false, {Answer::No}, true, {msg::kAskConvert8BitBitmap}, true,
     CarrierKind::Bitmap, 8, 1088, -1},
    {"EightBitCancelled", "p.bmp", palettePicture(8), false, {Answer::Cancel}, false, {msg::kAskConvert8BitBitmap},
     true, CarrierKind::Bitmap, 8, 1088, -1},
    {"EightBitOnUnhide", "p.bmp", palettePicture(8), true, {}, true, {}, true, CarrierKind::Bitmap, 8, 1088, -1},
};
// clang-format on

class Identify : public ::testing::TestWithParam<IdentifyCase> {};

TEST_P(Identify, ResultMessagesAndState)
{
    const IdentifyCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file(c.fileName);
    writeFile(path, c.bytes);
    JobState state;
    state.carrierPath = path;
    // Preloading the sentinels lets the else branch below detect any write to bits or size.
    state.carrierBits = kUntouchedBits;
    state.carrierSize = kUntouchedSize;
    RecordingServices ui;
    // The queued answers are what the recording services reply to questions; cases expecting no
    // question queue none.
    ui.answers.assign(c.answers.begin(), c.answers.end());

    EXPECT_EQ(identifyAndHandleCarrierFile(state, ui, c.unhiding), c.result);
    EXPECT_EQ(ui.ids(), c.shown);
    EXPECT_EQ(state.carrierPath, path) << "the path names the file and must keep its letter case";
    EXPECT_EQ(ui.waitCursorDepth, 0);
    EXPECT_FALSE(ui.pleaseWaitOpen);
    // No case here answers Yes, so every file must stay byte for byte as written, converted
    // palette pictures included.
    EXPECT_EQ(readFile(path), c.bytes) << "no conversion was asked for";
    if (c.stored) {
        EXPECT_EQ(state.carrierKind, c.kind);
        EXPECT_EQ(state.carrierBits, c.bits);
        EXPECT_EQ(state.carrierHeaderSize, c.headerSize);
        // -1 in the table stands for the file's length; text cases give their line-based size
        // explicitly, such as 2 for three lines, and Text99BytesIsUnsupported gives 99.
        EXPECT_EQ(state.carrierSize, c.size < 0 ? static_cast<std::int64_t>(c.bytes.size()) : c.size);
    } else {
        EXPECT_EQ(state.carrierBits, kUntouchedBits);
        EXPECT_EQ(state.carrierSize, kUntouchedSize);
    }
    // Each shown text must equal the string table's entry for its id.
    for (const auto& m : ui.messages)
        EXPECT_EQ(m.text, loadString(m.id)) << "message " << m.id;
}

INSTANTIATE_TEST_SUITE_P(Files, Identify, ::testing::ValuesIn(kIdentify),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(Identify, TextIsAnalysedBehindThePleaseWaitBox)
{
    TempDir dir;
    JobState state;
    // An extension that names no carrier kind; the CRLF content alone makes it a text carrier, and
    // the please-wait box must show kAnalyzingCarrier exactly once.
    state.carrierPath = dir.file("page.html");
    writeFile(state.carrierPath, text({50, 60, 70}));
    RecordingServices ui;
    ASSERT_TRUE(identifyAndHandleCarrierFile(state, ui, false));
    EXPECT_EQ(ui.pleaseWaitTexts, std::vector<std::string>{loadString(msg::kAnalyzingCarrier)});
}

TEST(Identify, MissingFileReportsTheIdentificationError)
{
    TempDir dir;
    JobState state;
    state.carrierPath = dir.file("gone.bmp");
    RecordingServices ui;
    EXPECT_FALSE(identifyAndHandleCarrierFile(state, ui, false));
    // Where analyzeCarrierFile reports OpenFailed for a missing file, this call shows
    // kIdentifyFailed alone and returns false.
    EXPECT_EQ(ui.ids(), std::vector<MessageId>{msg::kIdentifyFailed});
}

struct ConvertAnswerCase {
    const char* name;
    int bits;
    MessageId question;
};

void PrintTo(const ConvertAnswerCase& c, std::ostream* os)
{
    *os << c.name;
}

class IdentifyConversion : public ::testing::TestWithParam<ConvertAnswerCase> {};

TEST_P(IdentifyConversion, YesConvertsAndTheDescriptorSays24Bits)
{
    TempDir dir;
    JobState state;
    state.carrierPath = dir.file("Picture.BMP");
    // A 5 by 3 palette picture under an upper-case extension; answering Yes must convert it in
    // place to 24 bits.
    writeFile(state.carrierPath, palettePicture(static_cast<std::uint16_t>(GetParam().bits), 5, 3));
    RecordingServices ui;
    ui.answers = {Answer::Yes};

    ASSERT_TRUE(identifyAndHandleCarrierFile(state, ui, false));
    EXPECT_EQ(ui.ids(), std::vector<MessageId>{GetParam().question});
    // The conversion question carries an exclamation icon.
    EXPECT_EQ(ui.messages[0].style.icon, MessageIcon::Exclamation);
    EXPECT_EQ(ui.pleaseWaitTexts, std::vector<std::string>{loadString(msg::kConvertingBitmap)});
    EXPECT_FALSE(ui.pleaseWaitOpen);
    EXPECT_EQ(ui.waitCursorDepth, 0);
    EXPECT_EQ(state.carrierKind, CarrierKind::Bitmap);
    EXPECT_EQ(state.carrierBits, 24);
    EXPECT_EQ(state.carrierHeaderSize, 64);
    const Bytes converted = readFile(state.carrierPath);
    EXPECT_EQ(state.carrierSize, static_cast<std::int64_t>(converted.size()));
    // 5 pixels at 3 bytes make 15, padded to 16 per row; 3 rows add 48 to the 54-byte header, 102
    // bytes, which must also become carrierSize.
    EXPECT_EQ(converted.size(), 54u + 16 * 3);
}

INSTANTIATE_TEST_SUITE_P(Pictures, IdentifyConversion,
                         ::testing::Values(ConvertAnswerCase{"FourBit", 4, msg::kAskConvert4BitBitmap},
                                           ConvertAnswerCase{"EightBit", 8, msg::kAskConvert8BitBitmap}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// The rows a picture's header announces must be there: without them it is refused before
// the conversion question, and stays as it was.
TEST(IdentifyConversion, PictureWithMissingRowsIsRefusedBeforeAnyQuestion)
{
    TempDir dir;
    JobState state;
    state.carrierPath = dir.file("p.bmp");
    Bytes picture = palettePicture(8, 40, 40);
    // A 40 by 40 8-bit picture loses its last 100 bytes, two and a half rows of 40.
    picture.resize(picture.size() - 100); // the last rows are missing
    writeFile(state.carrierPath, picture);
    RecordingServices ui;
    // A Yes is queued, yet no question may be asked: the missing rows are found first,
    // kCarrierSamplesNotFound is the only message, and the file keeps its truncated bytes.
    ui.answers = {Answer::Yes};

    EXPECT_FALSE(identifyAndHandleCarrierFile(state, ui, false));
    EXPECT_EQ(ui.ids(), (std::vector<MessageId>{msg::kCarrierSamplesNotFound}));
    EXPECT_EQ(readFile(state.carrierPath), picture);
    EXPECT_FALSE(ui.pleaseWaitOpen);
}

} // namespace
