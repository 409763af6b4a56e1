// Proves that pictures and sounds written by everyday tools (ImageMagick, sox: the files under
// tests/data/carriers) carry a file and give it back, that hiding changes nothing but their
// samples (headers, palettes, chunks and blocks around the samples stay byte for byte), and
// that the tool that wrote a carrier still reads it after hiding.

#include "CliFolder.h"
#include "MessageIds.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace velmoran::test {
namespace {

namespace fs = std::filesystem;

struct ByteRun {
    std::int64_t begin;
    std::int64_t end;
};

enum class Maker { ImageMagick, Sox };

struct MadeCarrier {
    const char* file;
    // Where hiding may write: the sample data as the headers place it, from offset 64 (48 for a
    // voice file, 1088 for a 256-colour picture) on where the samples start earlier, and on a
    // sample boundary in a sound. Every other byte must stay.
    std::vector<ByteRun> samples;
    Maker maker;
};

std::ostream& operator<<(std::ostream& out, const MadeCarrier& c)
{
    return out << c.file;
}

const MadeCarrier kCarriers[] = {
    // 12-byte core header, pixels at 26.
    {"bmp2-24bit.bmp", {{64, 5786}}, Maker::ImageMagick},
    // 40-byte info header, pixels at 54.
    {"bmp3-24bit.bmp", {{64, 5814}}, Maker::ImageMagick},
    {"bmp3-24bit-top-down.bmp", {{64, 5814}}, Maker::ImageMagick},
    // 124-byte header: colour space, end points and intent up to 138, where the pixels start.
    {"v5-24bit.bmp", {{138, 5898}}, Maker::ImageMagick},
    // 124-byte header and 256 palette entries up to 1162.
    {"v5-8bit-palette.bmp", {{1162, 8842}}, Maker::ImageMagick},
    {"wav-8bit-mono.wav", {{64, 2044}}, Maker::Sox},
    {"wav-16bit-stereo.wav", {{64, 8044}}, Maker::Sox},
    // Extensible format with a "fact" chunk: the samples start at 80.
    {"wav-24bit-mono.wav", {{80, 6080}}, Maker::Sox},
    {"wav-32bit-stereo.wav", {{80, 16080}}, Maker::Sox},
    // Float samples from 58; 64 lies inside a sample, the next one starts at 66.
    {"wav-float-mono.wav", {{66, 8058}}, Maker::Sox},
    // A LIST/INFO chunk behind the samples, from 4044 to the end.
    {"wav-16bit-list.wav", {{64, 4044}}, Maker::Sox},
    // Sound data, continuation, silence, sound data, terminator: only the samples carry.
    {"voc-8bit-blocks.voc", {{48, 698}, {702, 1368}, {1381, 2049}}, Maker::Sox},
};

bool inSamples(const MadeCarrier& c, std::int64_t offset)
{
    for (const ByteRun& run : c.samples)
        if (offset >= run.begin && offset < run.end)
            return true;
    return false;
}

// A small data file: the carriers are small too.
struct Hidden {
    CliFolder folder;
    std::string carrier;
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> data = mixedData(48, 11);

    explicit Hidden(const MadeCarrier& c) : carrier(folder.file(c.file)), before(readFile(madeCarrierPath(c.file)))
    {
        writeFile(carrier, before);
        writeFile(folder.file("note.txt"), data);
    }

    CliResult hide() const
    {
        return folder.run({"hide", "note.txt", carrier, "--password-file", "password", "--no-convert"});
    }
};

class MadeCarriers : public testing::TestWithParam<MadeCarrier> {};

TEST_P(MadeCarriers, CarryAndChangeOnlyTheirSamples)
{
    const MadeCarrier& c = GetParam();
    Hidden h(c);
    const CliResult hidden = h.hide();
    ASSERT_EQ(hidden.exitStatus, 0) << hidden.err;

    const auto after = readFile(h.carrier);
    ASSERT_EQ(after.size(), h.before.size());
    std::size_t changedInSamples = 0;
    for (std::size_t k = 0; k < after.size(); ++k) {
        if (inSamples(c, static_cast<std::int64_t>(k)))
            changedInSamples += after[k] != h.before[k];
        else
            ASSERT_EQ(after[k], h.before[k]) << "byte " << k << " lies outside the samples";
    }
    EXPECT_GT(changedInSamples, 0u);
    // The filler reaches the last sample: its last run does not look untouched.
    const ByteRun last = c.samples.back();
    std::size_t changedAtEnd = 0;
    for (std::int64_t k = last.end - 64; k < last.end; ++k)
        changedAtEnd += after[static_cast<std::size_t>(k)] != h.before[static_cast<std::size_t>(k)];
    EXPECT_GT(changedAtEnd, 0u);

    const CliResult restored = h.folder.run({"unhide", h.carrier, "-o", "back.txt", "--password-file", "password"});
    ASSERT_EQ(restored.exitStatus, 0) << restored.err;
    EXPECT_EQ(readFile(h.folder.file("back.txt")), h.data);
}

// Runs a shell command line; its exit status, with its standard error in `err`.
int runTool(const std::string& commandLine, const TempDir& dir, std::string& err)
{
    const std::string errFile = dir.file("tool-err");
    const int status = std::system((commandLine + " >/dev/null 2>'" + errFile + "'").c_str());
    const auto bytes = fs::exists(errFile) ? readFile(errFile) : std::vector<std::uint8_t>{};
    err.assign(bytes.begin(), bytes.end());
    return status;
}

bool haveTool(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

TEST_P(MadeCarriers, StayReadableByTheToolThatMadeThem)
{
    const MadeCarrier& c = GetParam();
    const char* tool = c.maker == Maker::ImageMagick ? "identify" : "sox";
    if (!haveTool(tool))
        GTEST_SKIP() << tool << " is not installed (scripts/install-deps installs it)";
    Hidden h(c);
    ASSERT_EQ(h.hide().exitStatus, 0);
    // The whole file is decoded, not only its header; a tool that reads it as before says
    // nothing on standard error.
    const std::string command = c.maker == Maker::ImageMagick ? "identify -verbose '" + h.carrier + "'"
                                                              : "sox '" + h.carrier + "' -t raw /dev/null";
    std::string err;
    EXPECT_EQ(runTool(command, h.folder.dir, err), 0) << err;
    EXPECT_EQ(err, "");
}

INSTANTIATE_TEST_SUITE_P(Tools, MadeCarriers, testing::ValuesIn(kCarriers),
                         [](const testing::TestParamInfo<MadeCarrier>& param) {
                             std::string name;
                             for (const char* p = param.param.file; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

} // namespace
} // namespace velmoran::test

namespace velmoran::test {
namespace {

// Bytes that zlib cannot shrink: it stores them, so a file of n bytes named "n.bin" makes a
// frame of 1 + 6 (name) + 4 (size) + 2 (block length) + n + 11 (stored zlib stream) bytes.
std::vector<std::uint8_t> noise(std::size_t n)
{
    std::vector<std::uint8_t> bytes(n);
    std::uint32_t x = 2463534242u;
    for (auto& b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<std::uint8_t>(x);
    }
    return bytes;
}

// 4000 bytes of 16-bit samples from 64 to 4044 take 248 frame bytes; the 32 bytes of tags
// behind them would make it 250, but they are no samples.
TEST(MadeCarrierCapacity, CountsOnlyTheSamplesHidingUses)
{
    CliFolder f;
    const auto original = readFile(madeCarrierPath("wav-16bit-list.wav"));
    struct Case {
        std::size_t dataBytes;
        int exitStatus;
    };
    for (const Case c : {Case{224, 0}, Case{225, 1}, Case{226, 1}}) {
        writeFile(f.file("sound.wav"), original);
        writeFile(f.file("n.bin"), noise(c.dataBytes));
        const CliResult result = f.run({"hide", "n.bin", "sound.wav", "--no-password"});
        EXPECT_EQ(result.exitStatus, c.exitStatus) << c.dataBytes << " bytes: " << result.err;
        if (c.exitStatus != 0) {
            EXPECT_TRUE(saidMessage(result, msg::kCarrierTooSmall)) << result.err;
            EXPECT_EQ(readFile(f.file("sound.wav")), original);
        }
    }
}

void putLe32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A file whose headers do not lead to its samples is refused before anything is written.
TEST(MadeCarrierCapacity, SamplesThatCannotBeFoundAreRefusedUntouched)
{
    CliFolder f;
    writeFile(f.file("note.txt"), mixedData(48, 11));
    auto lyingSize = readFile(madeCarrierPath("wav-16bit-stereo.wav"));
    putLe32(lyingSize, 40, 9000); // the "data" chunk claims more than the file holds
    auto noData = readFile(madeCarrierPath("wav-16bit-stereo.wav"));
    noData[36] = 'D';
    auto tallPicture = readFile(madeCarrierPath("v5-24bit.bmp"));
    putLe32(tallPicture, 22, 400); // 400 rows where 40 are stored
    auto longBlock = readFile(madeCarrierPath("voc-8bit-blocks.voc"));
    longBlock[28] = 0x10; // the first block's length reaches past the end

    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"lying.wav", lyingSize}, {"nodata.wav", noData}, {"tall.bmp", tallPicture}, {"long.voc", longBlock}};
    for (const auto& [name, bytes] : cases) {
        writeFile(f.file(name), bytes);
        const CliResult result =
            f.run({"hide", "note.txt", name, "--password-file", "password", "--backup", "--no-convert"});
        EXPECT_EQ(result.exitStatus, 1) << name << ": " << result.err;
        EXPECT_TRUE(saidMessage(result, msg::kCarrierSamplesNotFound)) << name << ": " << result.err;
        EXPECT_EQ(readFile(f.file(name)), bytes) << name;
        EXPECT_FALSE(fs::exists(f.file(std::string("Copy of ") + name))) << name;
    }
}

} // namespace
} // namespace velmoran::test
