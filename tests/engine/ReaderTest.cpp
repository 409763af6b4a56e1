// Proves that the reading side refuses wrong passwords and damaged files with the right
// message, never reads outside its buffers, and never trusts the recorded name.
#include "EngineHarness.h"
#include "FrameBuilder.h"
#include "HeaderReader.h"
#include "MessageIds.h"
#include "TempDir.h"
#include "UnhideJobs.h"
#include "VefFormat.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace velmoran;
using namespace velmoran::test;

namespace {

// An encrypted-file carrier has no sample bits and no carrier header.
const Carrier kVef{CarrierKind::EncryptedFile, 0, 0};

// The state a ".vef" read starts from; the tests here set doEncrypt before readHiddenHeader is
// given a password, while the text case read with "" leaves it unset.
JobState vefState(const std::string& path)
{
    JobState state;
    state.carrierPath = path;
    state.carrierKind = CarrierKind::EncryptedFile;
    state.isEncryptedFile = true;
    state.doEncrypt = true;
    return state;
}

TEST(HeaderReader, WrongPasswordIsRefusedByTheCheckValueAndARetrySucceeds)
{
    JobState state = vefState(vectorPath("pattern-25000.bin.vef"));
    EXPECT_EQ(readHiddenHeader(state, "Secret6"), HiddenHeaderOutcome::WrongPassword);
    ASSERT_EQ(readHiddenHeader(state, "Secret5"), HiddenHeaderOutcome::Done);
    // The recorded name becomes dataPath and the recorded size originalSize.
    EXPECT_EQ(state.dataPath, "pattern-25000.bin");
    EXPECT_EQ(state.originalSize, 25000);
    // 24 bytes of tag, its 0 byte and two version bytes, 1 check byte, 18 name bytes
    // ("pattern-25000.bin" is 17 characters plus its 0 byte) and 4 size bytes: the data starts at
    // 47.
    EXPECT_EQ(state.dataOffset, 24 + 1 + 18 + 4);
}

TEST(HeaderReader, APasswordSharingTheCheckValueIsRefusedByTheFirstBlock)
{
    // "J" has the check value of "Secret5": it passes the check and deciphers noise, which
    // the first block shows before anything is written.
    JobState state = vefState(vectorPath("pattern-25000.bin.vef"));
    EXPECT_EQ(readHiddenHeader(state, "J"), HiddenHeaderOutcome::Damaged);
    // The same state is read again after the refusal, so a failed attempt must leave nothing
    // behind that spoils a retry.
    ASSERT_EQ(readHiddenHeader(state, "Secret5"), HiddenHeaderOutcome::Done);
    EXPECT_EQ(state.dataPath, "pattern-25000.bin");
}

TEST(HeaderReader, OffsetsOfSampleAndTextCarriers)
{
    JobState picture;
    picture.carrierPath = vectorPath("picture-24bit-with-pattern.bmp");
    picture.carrierKind = CarrierKind::Bitmap;
    picture.carrierBits = 24;
    picture.carrierHeaderSize = 64;
    picture.doEncrypt = true;
    ASSERT_EQ(readHiddenHeader(picture, "Secret5"), HiddenHeaderOutcome::Done);
    // The picture header is 64 bytes, and each of the 23 header bytes (1 check, 18 name, 4 size)
    // takes 24 carrier bytes here, so the data starts at 64 + 552 = 616.
    EXPECT_EQ(picture.dataOffset, 64 + 24 * (1 + 18 + 4));

    JobState letter;
    letter.carrierPath = vectorPath("letter-with-hi.txt");
    letter.carrierKind = CarrierKind::Text;
    ASSERT_EQ(probeCheckValue(letter), 42);
    ASSERT_EQ(readHiddenHeader(letter, ""), HiddenHeaderOutcome::Done);
    EXPECT_EQ(letter.dataPath, "hi.txt");
    // Just behind the 12th line: check value, 7 name lines, 4 size lines.
    const auto text = readFile(vectorPath("letter-with-hi.txt"));
    std::int64_t lineEnds = 0, offset = 0;
    while (lineEnds < 12)
        if (text[static_cast<std::size_t>(offset++)] == '\n')
            ++lineEnds;
    // The loop leaves offset one past the twelfth '\n', at the first byte of the 13th line, where
    // the data must start.
    EXPECT_EQ(letter.dataOffset, offset);
}

TEST(HeaderReader, MissingFileAndShortCarrier)
{
    JobState missing = vefState("/nonexistent/x.vef");
    // An open failure has its own outcome, apart from a wrong password or damage.
    EXPECT_EQ(readHiddenHeader(missing, "pw"), HiddenHeaderOutcome::OpenFailed);
    TempDir dir;
    writeFile(dir.file("tiny.bmp"), std::vector<std::uint8_t>(70, 0x01));
    JobState tiny;
    tiny.carrierPath = dir.file("tiny.bmp");
    tiny.carrierKind = CarrierKind::Bitmap;
    tiny.carrierBits = 24;
    tiny.carrierHeaderSize = 64;
    // Two samples start inside the file; the bits of the six missing ones read as 0.
    EXPECT_EQ(probeCheckValue(tiny), 0x03);
    tiny.doEncrypt = true;
    // The check value read from the two samples is not enough to go on, so with any password the
    // short carrier is reported as damaged.
    EXPECT_EQ(readHiddenHeader(tiny, "whatever"), HiddenHeaderOutcome::Damaged);
}

TEST(HeaderReader, AFourBitPictureAsksForAPasswordAndRefusesEveryOne)
{
    JobState picture;
    picture.carrierPath = vectorPath("picture-24bit.bmp");
    picture.carrierKind = CarrierKind::Bitmap;
    picture.carrierBits = 4;
    picture.carrierHeaderSize = 128;
    // A 4-bit carrier still yields a check value, so a password is asked for, yet every password
    // tried must be refused by that value.
    const auto check = probeCheckValue(picture);
    ASSERT_TRUE(check);
    EXPECT_NE(*check, 42);
    picture.doEncrypt = true;
    for (const char* password : {"", "Secret5", "anything"})
        EXPECT_EQ(readHiddenHeader(picture, password), HiddenHeaderOutcome::WrongPassword) << password;
}

TEST(HeaderReader, RecordedNamesAreMadeSafe)
{
    // Each pair is a recorded name and the name restored under: only the part after the last '/'
    // or '\' is kept; an empty, "." or ".." result becomes "restored-file"; control characters
    // such as '\n', ESC and DEL are dropped.
    const std::pair<std::string, std::string> cases[] = {
        {"report.pdf", "report.pdf"},
        {"../../etc/passwd", "passwd"},
        {"C:\\Users\\x\\secret.doc", "secret.doc"},
        {"dir/", "restored-file"},
        {"..", "restored-file"},
        {".", "restored-file"},
        {"", "restored-file"},
        {"a\nb\x1b[31m\x7f.txt", "ab[31m.txt"},
        {"\xc3\xa9t\xc3\xa9.txt", "\xc3\xa9t\xc3\xa9.txt"}, // UTF-8 stays
    };
    for (const auto& [recorded, expected] : cases)
        EXPECT_EQ(safeRecordedName(recorded), expected) << recorded;
}

TEST(HeaderReader, ANameWithoutItsZeroByteIsCutAndTheFrameFailsAtItsFirstBlock)
{
    TempDir dir;
    const std::string path = dir.file("long.vef");
    FrameBuilder frame("Secret5");
    // 300 name bytes with no 0 byte, followed by a size of 5 and one block of five bytes.
    frame.name(std::string(300, 'n'), false).size(5).block({1, 2, 3, 4, 5});
    writeFile(path, frame.bytes());
    JobState state = vefState(path);
    // The name is cut at the longest a file system allows; what follows it is read as the
    // size and the first block, which then does not decompress.
    EXPECT_EQ(readHiddenHeader(state, "Secret5"), HiddenHeaderOutcome::Damaged);
}

// Damaged ".vef" files: each must end the job with its messages, never a crash. A first
// block that does not decompress is found by the header reader, before any file exists.
struct DamagedCase {
    // The name also names the test instance.
    const char* name;
    // The complete ".vef" file, written as it stands.
    std::vector<std::uint8_t> file;
    // False when readHiddenHeader itself must report Damaged, because the first block is already
    // unreadable.
    bool headerReads;
    std::vector<MessageId> messages; // shown by the job; none when the header already fails
};

// Damage behind the first block: the blocks before it are kept under a name of their own.
const std::vector<MessageId> kDamagedLater{msg::kDamagedOrWrongPassword, msg::kRestoreKeptIncomplete};

void PrintTo(const DamagedCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<DamagedCase> damagedCases()
{
    const std::vector<std::uint8_t> data(12000, 'x');
    const std::vector<std::uint8_t> firstChunk(10000, 'x');
    const std::vector<std::uint8_t> secondChunk(2000, 'x');
    std::vector<DamagedCase> cases;
    {
        FrameBuilder f("pw123");
        // The size promises 12000 bytes but only the first 10000 arrive, so the header reads and
        // the job fails looking for the second block.
        f.name("a").size(12000).block(firstChunk);
        auto truncated = f.bytes();
        cases.push_back({"EndsAfterFirstBlock", truncated, true, kDamagedLater});
        // Cutting 3 bytes leaves the first block short, so the header reader refuses it.
        truncated.resize(truncated.size() - 3);
        cases.push_back({"EndsInsideTheFirstBlock", truncated, false, {}});
    }
    {
        FrameBuilder f("pw123");
        // 10501 declared against FrameBuilder's 10500-byte buffer, the lengths these cases treat
        // as just above the limit.
        f.name("a").size(5).rawBlock(10501, std::vector<std::uint8_t>(10500, 1), 10500);
        cases.push_back({"BlockLengthAboveTheBuffer", f.bytes(), false, {}});
    }
    {
        FrameBuilder f("pw123");
        // 65535 is the largest value the 2-byte length can hold, and no payload follows it.
        f.name("a").size(5).rawBlock(65535, {}, 0);
        cases.push_back({"BlockLength65535", f.bytes(), false, {}});
    }
    {
        FrameBuilder f("pw123");
        f.name("a").size(5).rawBlock(0, {}, 0);
        cases.push_back({"BlockLengthZero", f.bytes(), false, {}});
    }
    {
        FrameBuilder f("pw123");
        // The recorded size of 3 is smaller than the 5 bytes the block decompresses to.
        f.name("a").size(3).block({1, 2, 3, 4, 5});
        cases.push_back({"MoreDataThanRecorded", f.bytes(), false, {}});
    }
    {
        FrameBuilder f("pw123");
        // 0xFFFFFFFF bytes recorded, but only 3 bytes follow in a single block.
        f.name("a").size(0xFFFFFFFFu).block({1, 2, 3});
        cases.push_back({"SizeFourGigabytesEndsEarly", f.bytes(), false, {}});
    }
    {
        FrameBuilder f("pw123");
        f.name("a").size(12000).block(firstChunk).block(secondChunk);
        auto bytes = f.bytes();
        // Five bytes from the end is inside the second block's compressed data, so the first block
        // still reads and only the second fails.
        bytes[bytes.size() - 5] ^= 0x55; // inside the second block's data
        cases.push_back({"CorruptSecondBlock", bytes, true, kDamagedLater});
    }
    {
        FrameBuilder f("pw123");
        // The frame stops after the name, so the 4 size bytes are missing.
        f.name("abc");
        cases.push_back({"EndsInsideTheSize", f.bytes(), false, {}});
    }
    return cases;
}

class DamagedVef : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedVef, FailsWithItsMessage)
{
    const auto& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("damaged.vef");
    writeFile(path, c.file);
    JobState state = vefState(path);
    const auto outcome = readHiddenHeader(state, "pw123");
    // When the header already fails, no job runs, so there are no messages to compare.
    if (!c.headerReads) {
        EXPECT_EQ(outcome, HiddenHeaderOutcome::Damaged);
        return;
    }
    ASSERT_EQ(outcome, HiddenHeaderOutcome::Done);
    // The restore goes into the test's folder, not under the recorded name "a".
    state.dataPath = dir.file("restored");
    RecordingServices ui;
    EXPECT_EQ(decryptFromFile(state, ui), JobResult::Failed);
    EXPECT_EQ(ui.ids(), c.messages);
    // A failing job must leave no file under the restore's own name, whatever it kept under
    // another.
    EXPECT_FALSE(std::filesystem::exists(state.dataPath)) << "nothing under the restore's name";
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedVef, ::testing::ValuesIn(damagedCases()),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(UnhideJobs, FailingThirdBlockKeepsTheFirstTwo)
{
    TempDir dir;
    const std::string path = dir.file("three.vef");
    const auto data = mixedData(25000);
    FrameBuilder f("pw123");
    f.name("d").size(25000);
    // Two proper blocks of 10000 bytes each, then a block declaring 100 bytes of 0xEE that do not
    // decompress.
    f.block({data.begin(), data.begin() + 10000}).block({data.begin() + 10000, data.begin() + 20000});
    f.rawBlock(100, std::vector<std::uint8_t>(100, 0xEE), 100);
    writeFile(path, f.bytes());
    JobState state = vefState(path);
    ASSERT_EQ(readHiddenHeader(state, "pw123"), HiddenHeaderOutcome::Done);
    state.dataPath = dir.file("restored");
    RecordingServices ui;
    EXPECT_EQ(decryptFromFile(state, ui), JobResult::Failed);
    EXPECT_EQ(ui.ids(), (std::vector<MessageId>{msg::kDamagedOrWrongPassword, msg::kRestoreKeptIncomplete}));
    EXPECT_FALSE(std::filesystem::exists(state.dataPath));
    // The partial restore is kept under the target's name with ".incomplete" added, and holds
    // exactly the 20000 bytes from the two good blocks.
    EXPECT_EQ(state.incompletePath, state.dataPath + ".incomplete");
    EXPECT_EQ(readFile(state.incompletePath), std::vector<std::uint8_t>(data.begin(), data.begin() + 20000));
}

TEST(UnhideJobs, UnopenableSourceOrTargetIsReported)
{
    TempDir dir;
    JobState state = vefState(vectorPath("a.txt.vef"));
    ASSERT_EQ(readHiddenHeader(state, "Secret5"), HiddenHeaderOutcome::Done);

    // A folder that does not exist cannot take the restored file, even for root.
    state.dataPath = dir.file("missing-folder/a.txt");
    RecordingServices ui;
    EXPECT_EQ(decryptFromFile(state, ui), JobResult::Failed);
    EXPECT_EQ(ui.ids(), std::vector<MessageId>{msg::kCreateFailed});

    // A carrier that is gone reports kVefOpenFailed, and must not leave an empty file behind under
    // the target's name.
    state.carrierPath = dir.file("gone.vef");
    state.dataPath = dir.file("a.txt");
    RecordingServices ui2;
    EXPECT_EQ(decryptFromFile(state, ui2), JobResult::Failed);
    EXPECT_EQ(ui2.ids(), std::vector<MessageId>{msg::kVefOpenFailed});
    EXPECT_FALSE(std::filesystem::exists(state.dataPath));

    // The same missing carrier read as a text or a picture carrier reports kCarrierOpenFailed from
    // both readers.
    for (const auto kind : {CarrierKind::Text, CarrierKind::Bitmap}) {
        state.carrierKind = kind;
        state.carrierBits = 24;
        RecordingServices ui3;
        EXPECT_EQ(kind == CarrierKind::Text ? unhideFromTextCarrier(state, ui3) : unhideFromBinaryCarrier(state, ui3),
                  JobResult::Failed);
        EXPECT_EQ(ui3.ids(), std::vector<MessageId>{msg::kCarrierOpenFailed});
    }
}

// Hides `data` in a text of `lines` lines and returns the carrier's lines.
std::vector<std::string> hideInText(const TempDir& dir, const std::vector<std::uint8_t>& data, int lines)
{
    writeFile(dir.file("d.bin"), data);
    std::string text;
    for (int k = 0; k < lines; ++k)
        text += "a line\r\n";
    writeFile(dir.file("letter.txt"), text);
    RecordingServices ui;
    EXPECT_EQ(runHide({CarrierKind::Text, 0, 0}, dir.file("letter.txt"), dir.file("d.bin"), "", ui), JobResult::Done);
    const auto bytes = readFile(dir.file("letter.txt"));
    std::vector<std::string> out;
    std::string all(bytes.begin(), bytes.end());
    for (std::size_t pos = 0; pos < all.size();) {
        const auto end = all.find("\r\n", pos);
        out.push_back(all.substr(pos, end - pos));
        pos = end + 2;
    }
    return out;
}

// Writes each line with a CRLF, the line end the hide leaves.
void writeLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& l : lines)
        text += l + "\r\n";
    writeFile(path, text);
}

// The messages of an unhide from letter.txt into "out".
std::vector<MessageId> unhideText(const TempDir& dir, UnhideResult& result)
{
    RecordingServices ui;
    result = runUnhide({CarrierKind::Text, 0, 0}, dir.file("letter.txt"), dir.file("out"), "", ui);
    return ui.ids();
}

TEST(TextCarrierReader, StrippedTrailingWhitespaceIsRefusedBeforeAnythingIsWritten)
{
    TempDir dir;
    auto lines = hideInText(dir, mixedData(3000), 4000);
    for (std::size_t k = 20; k < lines.size(); ++k)
        lines[k] = "a line";
    writeLines(dir.file("letter.txt"), lines);
    // The first block lies in the stripped lines: refused before anything is written.
    UnhideResult result;
    // No message at all: the header read fails before the job starts, so headerRead stays false.
    EXPECT_EQ(unhideText(dir, result), std::vector<MessageId>{});
    EXPECT_FALSE(result.headerRead);
    EXPECT_FALSE(std::filesystem::exists(dir.file("out")));
}

TEST(TextCarrierReader, AMissingEmptyLastBlockIsDamage)
{
    // 10000 bytes end with an empty block, which a text reader needs to stop.
    TempDir dir;
    const auto data = mixedData(10000);
    auto lines = hideInText(dir, data, 100);
    std::size_t frameLines = 0;
    // Counts the leading lines that end in 8 tab or space characters, the lines carrying frame
    // bytes.
    while (frameLines < lines.size() && lines[frameLines].size() >= 8 &&
           lines[frameLines].find_first_not_of("\t ", lines[frameLines].size() - 8) == std::string::npos)
        ++frameLines;
    UnhideResult result;
    // A first unhide from the untouched carrier must restore fully, so any failure later comes
    // from the cut alone.
    ASSERT_EQ(unhideText(dir, result), std::vector<MessageId>{});
    ASSERT_TRUE(result.restored);
    std::filesystem::remove(dir.file("out"));

    lines.resize(frameLines - 10); // the empty block's 2 + 8 lines are gone
    writeLines(dir.file("letter.txt"), lines);
    EXPECT_EQ(unhideText(dir, result),
              (std::vector<MessageId>{msg::kDamagedOrWrongPassword, msg::kRestoreKeptIncomplete}));
    EXPECT_FALSE(result.restored);
    EXPECT_FALSE(std::filesystem::exists(dir.file("out")));
    // Every data block is intact, so the kept file holds all 10000 bytes even though the job
    // fails.
    EXPECT_EQ(readFile(dir.file("out.incomplete")), data); // everything before the damage is kept
}

TEST(TextCarrierReader, LinesShorterThanEightCharactersReadAsZeroBits)
{
    TempDir dir;
    // Twelve lines of two characters each, too short to end in 8 whitespace characters.
    writeLines(dir.file("short.txt"), std::vector<std::string>(12, "ab"));
    JobState state;
    state.carrierPath = dir.file("short.txt");
    state.carrierKind = CarrierKind::Text;
    ASSERT_EQ(probeCheckValue(state), 0);
    state.doEncrypt = true;
    // A check value of 0 does not match "pw", so the reader refuses it as a wrong password.
    EXPECT_EQ(readHiddenHeader(state, "pw"), HiddenHeaderOutcome::WrongPassword);
}

TEST(VefHeader, RecognisesTagAndVersion)
{
    TempDir dir;
    const char tag[] = "VelmoranEncryptedFile";
    // Builds a file from the 21 characters of the tag, an optional 0 byte and the given tail, then
    // checks it.
    const auto make = [&](std::vector<std::uint8_t> tail, bool zero) {
        std::vector<std::uint8_t> b(tag, tag + 21);
        if (zero)
            b.push_back(0);
        b.insert(b.end(), tail.begin(), tail.end());
        writeFile(dir.file("f.vef"), b);
        return checkVefHeader(dir.file("f.vef"));
    };
    // Version 1.0 followed by one further byte is valid.
    EXPECT_EQ(make({1, 0, 74}, true).status, VefHeaderStatus::Valid);
    // Version 1.1 is refused, yet the numbers read are still reported to the caller.
    const auto v11 = make({1, 1, 74}, true);
    EXPECT_EQ(v11.status, VefHeaderStatus::WrongVersion);
    EXPECT_EQ(v11.major, 1);
    EXPECT_EQ(v11.minor, 1);
    // Version 2.0 is valid even with nothing after the version bytes.
    EXPECT_EQ(make({2, 0}, true).status, VefHeaderStatus::Valid); // format 2
    EXPECT_EQ(make({2, 1}, true).status, VefHeaderStatus::WrongVersion);
    EXPECT_EQ(make({3, 0}, true).status, VefHeaderStatus::WrongVersion);
    // 'X' stands in the place of the 0 byte, so the tag itself does not match.
    EXPECT_EQ(make({'X', 1, 0}, false).status, VefHeaderStatus::NotVef); // no 0 after the tag
    EXPECT_EQ(make({}, true).status, VefHeaderStatus::NotVef);           // no version bytes
    EXPECT_EQ(checkVefHeader(vectorPath("picture-24bit.bmp")).status, VefHeaderStatus::NotVef);
    EXPECT_EQ(checkVefHeader(dir.file("none.vef")).status, VefHeaderStatus::OpenFailed);
    // A folder opens as nothing readable and gives OpenFailed, like a missing file.
    EXPECT_EQ(checkVefHeader(dir.path().string()).status, VefHeaderStatus::OpenFailed); // a folder

}

// Only the file's own name and its final extension count: data hidden in "trip.vef.bmp" or
// under a folder "my.vef.d" must be found in the picture.
TEST(VefName, OnlyTheFinalExtensionOfTheOwnNameCounts)
{
    // Each pair is a path and whether it counts as a ".vef" name: the test is case-insensitive,
    // ".vef" alone is not an extension, and a trailing '/' leaves no own name to test.
    const std::pair<const char*, bool> names[] = {
        {"/home/u/Letter.VEF", true},   {"a.txt.vef", true},     {"x.vef", true},
        {"/tmp/x.vef.bak", false},      {"trip.vef.bmp", false}, {"/home/me/my.vef.d/photo.bmp", false},
        {"/tmp/vef", false},            {".vef", false},         {"/srv/a.vef/", false},
    };
    for (const auto& [name, vef] : names)
        EXPECT_EQ(hasVefName(name), vef) << name;
}

TEST(VefName, AVefIsKnownByItsTagWhateverItsName)
{
    TempDir dir;
    const auto vef = readFile(vectorPath("a.txt.vef"));
    writeFile(dir.file("holiday.bmp"), vef);
    writeFile(dir.file("notes"), vef);
    writeFile(dir.file("empty.vef"), std::string("no tag"));
    // The tag at the start makes a file a ".vef" whatever it is called.
    EXPECT_TRUE(isVefSource(dir.file("holiday.bmp")));
    EXPECT_TRUE(isVefSource(dir.file("notes")));
    // A ".vef" name alone is enough here, so a file without the tag still counts.
    EXPECT_TRUE(isVefSource(dir.file("empty.vef"))) << "the name says so; the header check then refuses it";
    EXPECT_FALSE(isVefSource(vectorPath("picture-24bit.bmp")));
}

} // namespace
