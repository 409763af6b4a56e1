// Proves that the hide jobs report every failure, return 0 so that nothing gets wiped,
// and never lose the carrier: short carriers, full disks, changed or oversized data
// files, unopenable files, and text carriers behind links.
#include "CarrierReplacement.h"
#include "ChildProcess.h"
#include "EngineHarness.h"
#include "HeldFile.h"
#include "HideJobs.h"
#include "MessageIds.h"
#include "Paths.h"
#include "Progress.h"
#include "ReplacementFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velmoran;
using namespace velmoran::test;
namespace fs = std::filesystem;

namespace {

// The three carriers as kind, bits and header size, the order the tests below copy them into
// carrierKind, carrierBits and carrierHeaderSize; kWave16 stands for 16-bit samples after a
// 64-byte header.
const Carrier kVef{CarrierKind::EncryptedFile, 0, 0};
const Carrier kWave16{CarrierKind::Wav, 16, 64};
const Carrier kText{CarrierKind::Text, 0, 0};

// Runs `check` in a child process whose files may not grow beyond `limit` bytes, as on
// a full disk; the child's write then fails with EFBIG instead of being killed.
template <typename Check>
bool inChildWithFileLimit(std::uintmax_t limit, Check check)
{
    // The child's verdict is reduced to 0 for a passed check and 1 for a failed one, so a result
    // of 0 here means every condition inside check held under the limit.
    return runWithFileSizeLimit(static_cast<long>(limit), [&] { return check() ? 0 : 1; }) == 0;
}

// Looks only at the folder's direct entries and fails on the first name starting with "VLM", the
// prefix these tests treat as a leftover temporary; rfind with position 0 is a prefix test.
bool noTempFilesIn(const fs::path& folder)
{
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("VLM", 0) == 0)
            return false;
    return true;
}

TEST(HideFaults, CarrierEndingBeforeTheFrameIsReported)
{
    TempDir dir;
    writeFile(dir.file("data.bin"), mixedData(20000));
    // 64 header bytes plus 100 samples of 16 bits: far too few samples for a frame carrying 20000
    // bytes of data, so the job must refuse with exactly one message.
    writeFile(dir.file("small.wav"), std::vector<std::uint8_t>(64 + 16 * 100, 0x40));
    RecordingServices ui;
    EXPECT_EQ(runHide(kWave16, dir.file("small.wav"), dir.file("data.bin"), "secret", ui), JobResult::Failed);
    EXPECT_EQ(ui.ids(), std::vector<MessageId>{msg::kCarrierEndsBeforeFrame});
}

TEST(HideFaults, FullDiskWhileEncryptingKeepsTheOlderFileAndLeavesNoTemporaryFile)
{
    TempDir dir;
    writeFile(dir.file("data.bin"), mixedData(200000));
    writeFile(dir.file("out.vef"), std::string("an older file of that name"));
    // The child may write at most 50000 bytes per file, and the test requires the 200000-byte
    // encryption to fail there with a single kWriteFailed.
    EXPECT_TRUE(inChildWithFileLimit(50000, [&] {
        RecordingServices ui;
        const JobResult result = runHide(kVef, dir.file("out.vef"), dir.file("data.bin"), "secret", ui);
        return result == JobResult::Failed && ui.ids() == std::vector<MessageId>{msg::kWriteFailed};
    }));
    // The older out.vef still holding its own text shows the job wrote elsewhere and never renamed
    // anything over the existing file.
    const auto older = readFile(dir.file("out.vef"));
    EXPECT_EQ(std::string(older.begin(), older.end()), "an older file of that name");
    EXPECT_TRUE(noTempFilesIn(dir.path()));
}

TEST(HideFaults, EncryptingThroughALinkReplacesItsTarget)
{
    TempDir dir;
    writeFile(dir.file("data.bin"), mixedData(3000));
    writeFile(dir.file("real.vef"), std::string("old"));
    fs::create_symlink(dir.file("real.vef"), dir.file("link.vef"));
    RecordingServices ui;
    // Hiding through link.vef must leave the link a link, so unhiding from real.vef proves the new
    // frame landed in the link's target.
    ASSERT_EQ(runHide(kVef, dir.file("link.vef"), dir.file("data.bin"), "secret", ui), JobResult::Done);
    EXPECT_TRUE(fs::is_symlink(dir.file("link.vef")));
    const auto result = runUnhide(kVef, dir.file("real.vef"), dir.file("back.bin"), "secret", ui);
    ASSERT_TRUE(result.restored);
    EXPECT_EQ(readFile(dir.file("back.bin")), mixedData(3000));
    EXPECT_TRUE(noTempFilesIn(dir.path()));
}

TEST(HideFaults, FullDiskLeavesTheTextCarrierAsItWasAndNoTemporaryFile)
{
    TempDir dir;
    writeFile(dir.file("data.bin"), mixedData(30000));
    std::string text;
    for (int k = 0; k < 30000; ++k)
        text += "some line of text\r\n";
    writeFile(dir.file("letter.txt"), text);
    const auto before = readFile(dir.file("letter.txt"));
    // The limit is the carrier's own size, so a rewritten copy that adds whitespace to its lines
    // for 30000 bytes of data cannot be written in full.
    EXPECT_TRUE(inChildWithFileLimit(before.size(), [&] {
        RecordingServices ui;
        // The text carrier is used with an empty password here, as in the other text tests.
        const JobResult result = runHide(kText, dir.file("letter.txt"), dir.file("data.bin"), "", ui);
        return result == JobResult::Failed && ui.ids() == std::vector<MessageId>{msg::kWriteFailed};
    }));
    EXPECT_EQ(readFile(dir.file("letter.txt")), before);
    EXPECT_TRUE(noTempFilesIn(dir.path()));
}

TEST(HideFaults, DataFileThatChangedSinceItWasChosenIsRefused)
{
    for (const auto& carrier : {kVef, kWave16, kText}) {
        TempDir dir;
        writeFile(dir.file("data.bin"), mixedData(5000));
        // 40000 bytes with a single line end serve all three kinds, and the copy taken next lets
        // each run show the carrier stayed byte for byte the same.
        writeFile(dir.file("carrier"), std::string(40000, 'x') + "\r\n");
        const auto before = readFile(dir.file("carrier"));
        JobState state;
        state.doEncrypt = true;
        state.carrierKind = carrier.kind;
        state.carrierBits = static_cast<std::uint8_t>(carrier.bits);
        state.carrierHeaderSize = carrier.headerSize;
        state.carrierSize = static_cast<std::int64_t>(before.size());
        state.dataFileName = "data.bin";
        // The file actually holds 5000 bytes, so the job sees a size other than the one recorded
        // when the file was chosen.
        state.originalSize = 4000; // measured before the file grew
        RecordingServices ui;
        state.carrierPath = dir.file("carrier");
        state.dataPath = dir.file("data.bin");
        state.password = "secret";
        EXPECT_EQ(runHideJobFor(hideRequestFor(state), state.cipher, ui), JobResult::Failed);
        EXPECT_EQ(ui.ids(), std::vector<MessageId>{msg::kDataFileChanged});
        EXPECT_EQ(readFile(dir.file("carrier")), before);
        EXPECT_TRUE(noTempFilesIn(dir.path()));
    }
}

TEST(HideFaults, DataFileOfFourGigabytesIsRefusedBeforeAnythingIsWritten)
{
    TempDir dir;
    const std::string data = dir.file("huge.bin");
    {
        writeFile(data, std::string());
        // 0x100000000 is 4294967296, one more than the largest value the 4-byte size field can
        // hold, which FrameBuilder::size writes from a uint32.
        fs::resize_file(data, 0x100000000ull); // sparse: takes no disk space
    }
    JobState state;
    state.doEncrypt = true;
    state.dataFileName = "huge.bin";
    state.originalSize = 0x100000000ll;
    RecordingServices ui;
    state.carrierKind = CarrierKind::EncryptedFile;
    state.carrierPath = dir.file("out.vef");
    state.dataPath = data;
    state.password = "secret";
    // encryptToFile is called directly, and out.vef must not exist afterwards: the size is refused
    // before the target is created.
    EXPECT_EQ(encryptToFile(hideRequestFor(state), state.cipher, ui), JobResult::Failed);
    EXPECT_EQ(ui.ids(), std::vector<MessageId>{msg::kDataFileTooLarge});
    EXPECT_FALSE(fs::exists(dir.file("out.vef")));
}

// One way a hide job can fail to open a file: which carrier, whether the data or the carrier path
// is made unusable, and the single message expected.
struct UnopenableCase {
    const char* name;
    Carrier carrier;
    bool dataMissing;
    bool carrierMissing;
    MessageId message;
};

// Lets GoogleTest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const UnopenableCase& c, std::ostream* os)
{
    *os << c.name;
}

class Unopenable : public ::testing::TestWithParam<UnopenableCase> {};

TEST_P(Unopenable, ReportsTheFileThatCouldNotBeOpened)
{
    const auto& c = GetParam();
    TempDir dir;
    std::string data = dir.file("data.bin");
    std::string carrier = dir.file("carrier.txt");
    writeFile(data, std::string("payload"));
    writeFile(carrier, std::string("line one\r\nline two\r\n"));
    JobState state;
    state.doEncrypt = true;
    state.carrierKind = c.carrier.kind;
    state.carrierBits = static_cast<std::uint8_t>(c.carrier.bits);
    state.dataFileName = "data.bin";
    state.originalSize = 7;
    state.carrierSize = 100;
    // A folder in the file's place cannot be opened as a file, even by root.
    if (c.dataMissing)
        data = dir.path().string();
    if (c.carrierMissing)
        carrier = c.carrier.kind == CarrierKind::EncryptedFile ? dir.file("no-folder/out.vef") : dir.file("none");
    RecordingServices ui;
    state.carrierPath = carrier;
    state.dataPath = data;
    state.password = "pw";
    EXPECT_EQ(runHideJobFor(hideRequestFor(state), state.cipher, ui), JobResult::Failed);
    EXPECT_EQ(ui.ids(), std::vector<MessageId>{c.message});
    EXPECT_TRUE(noTempFilesIn(dir.path()));
    // A depth of 0 shows every wait cursor the job raised was lowered again on its failure path.
    EXPECT_EQ(ui.waitCursorDepth, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, Unopenable,
    ::testing::Values(UnopenableCase{"EncryptData", kVef, true, false, msg::kEncryptSourceOpenFailed},
                      UnopenableCase{"EncryptTarget", kVef, false, true, msg::kVefCreateFailed},
                      UnopenableCase{"BinaryData", kWave16, true, false, msg::kDataOpenFailed},
                      UnopenableCase{"BinaryCarrier", kWave16, false, true, msg::kCarrierReadOpenFailed},
                      UnopenableCase{"TextData", kText, true, false, msg::kHideDataOpenFailed},
                      UnopenableCase{"TextCarrier", kText, false, true, msg::kCarrierOpenFailed}),
    [](const auto& p) { return std::string(p.param.name); });

// A carrier whose name now belongs to a folder cannot be replaced: the rename fails before
// anything takes its place, so the refusal says why and promises the carrier is as it was.
TEST(HideFaults, CarrierThatCannotBeReplacedIsReportedAndTheTemporaryFileGoes)
{
    TempDir dir;
    const std::string target = dir.file("carrier");
    fs::create_directory(target);
    // The file inside the folder is what must survive the failed replacement.
    writeFile(dir.file("carrier/inside"), std::string("kept"));
    struct stat carrier {};
    ::stat(dir.path().c_str(), &carrier);

    ReplacementFile temp;
    // The temporary is created for the folder's path and holds three bytes, standing in for a
    // finished carrier waiting to be renamed into place.
    ASSERT_TRUE(temp.create(target));
    ASSERT_TRUE(temp.file().writeAll("new", 3));
    RecordingServices ui;
    EXPECT_FALSE(replaceCarrier(temp, carrier, target, ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].id, msg::kCarrierReplaceFailed);
    // The message must carry the system's text for EISDIR, the error a rename gives when a file
    // would replace a folder.
    EXPECT_NE(ui.messages[0].text.find(std::strerror(EISDIR)), std::string::npos) << ui.messages[0].text;
    EXPECT_EQ(readFile(dir.file("carrier/inside")), std::vector<std::uint8_t>({'k', 'e', 'p', 't'}));
    EXPECT_TRUE(noTempFilesIn(dir.path()));
}

TEST(TextHide, ReplacesTheTargetOfALinkKeepingLinkAndPermissions)
{
    TempDir dir;
    fs::create_directory(dir.path() / "real");
    const std::string target = dir.file("real/letter.txt");
    std::string text;
    for (int k = 0; k < 200; ++k)
        text += "Dear reader, this is line " + std::to_string(k) + "\r\n";
    writeFile(target, text);
    ::chmod(target.c_str(), 0640);
    // Keeping the original open keeps its inode allocated, so a new file cannot receive the same
    // inode number and the comparison below cannot pass by chance.
    const HeldFile before(target);
    ASSERT_TRUE(before.isOpen());
    const std::string link = dir.file("link.txt");
    fs::create_symlink(target, link);
    writeFile(dir.file("note.txt"), std::string("meet at noon"));

    RecordingServices ui;
    ASSERT_EQ(runHide(kText, link, dir.file("note.txt"), "", ui), JobResult::Done);
    EXPECT_TRUE(fs::is_symlink(link));
    struct stat after {};
    ::stat(target.c_str(), &after);
    EXPECT_NE(after.st_ino, before.inode()); // a new file took the old one's place
    // The replacement must keep the 0640 permission bits the carrier had.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    // Both folders are checked because the temporary is created beside the link's target, not
    // beside the link.
    EXPECT_TRUE(noTempFilesIn(dir.path() / "real"));
    EXPECT_TRUE(noTempFilesIn(dir.path()));

    const auto result = runUnhide(kText, link, dir.file("out.txt"), "", ui);
    ASSERT_TRUE(result.restored);
    EXPECT_EQ(readFile(dir.file("out.txt")), readFile(dir.file("note.txt")));
}

TEST(TextHide, ShortCarrierGrowsAndEveryLineEndsInCrLf)
{
    TempDir dir;
    writeFile(dir.file("letter.txt"), std::string("first\nsecond\r\nlast without end"));
    writeFile(dir.file("note.txt"), std::string("hi"));
    RecordingServices ui;
    ASSERT_EQ(runHide(kText, dir.file("letter.txt"), dir.file("note.txt"), "", ui), JobResult::Done);
    const auto bytes = readFile(dir.file("letter.txt"));
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.rfind("first", 0), 0u);
    // "first\n" must become "first", 8 tab or space characters at offsets 5 to 12, then a CRLF at
    // 13 and 14.
    EXPECT_EQ(text.substr(5, 8).find_first_not_of("\t "), std::string::npos);
    EXPECT_EQ(text.substr(13, 2), "\r\n");
    std::size_t lines = 0;
    for (std::size_t k = 0; k < text.size(); ++k)
        if (text[k] == '\n') {
            ++lines;
            // Checks the character before every LF, so a single bare line end anywhere, including
            // the grown tail, fails the test at its line number.
            ASSERT_EQ(text[k - 1], '\r') << "line end " << lines;
        }
    // check, 9 name bytes, 4 size bytes, 2 length bytes and the block: more than 3 lines.
    EXPECT_GT(lines, 20u);
    // The original last line had no ending; after the hide the file still ends in CRLF.
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    const auto result = runUnhide(kText, dir.file("letter.txt"), dir.file("out.txt"), "", ui);
    ASSERT_TRUE(result.restored);
    EXPECT_EQ(readFile(dir.file("out.txt")), readFile(dir.file("note.txt")));
}

TEST(Progress, NeverOverflowsNorDividesByZero)
{
    // A total of 0 counts as finished, so nothing is divided by zero and done values past the
    // total are capped at 100.
    EXPECT_EQ(percentOf(0, 0), 100);
    EXPECT_EQ(percentOf(5, 0), 100);
    EXPECT_EQ(percentOf(0, 10), 0);
    EXPECT_EQ(percentOf(10, 10), 100);
    EXPECT_EQ(percentOf(11, 10), 100);
    // 42949673 × 100 is 4294967300, just past 2^32, so this case fails if the product is taken in
    // 32 bits.
    EXPECT_EQ(percentOf(42949673, 42949673 * 2ull), 50);
    // With values near UINT64_MAX even a 64-bit done × 100 would overflow, so these two cases need
    // a computation that avoids that product.
    EXPECT_EQ(percentOf(UINT64_MAX / 2, UINT64_MAX), 50);
    EXPECT_EQ(percentOf(UINT64_MAX - 1, UINT64_MAX), 99);
}

} // namespace
