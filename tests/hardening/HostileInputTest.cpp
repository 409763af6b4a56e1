// Proves that velmoran-cli meets damaged and hostile files with a clear message and exit
// status 1 (or restores what a hostile frame rightly holds, under a harmless name in its
// own folder), with no crash or sanitizer report, within 512 MB and a time bound, and
// writing no file anywhere else.
#include "CliProcess.h"
#include "FolderSnapshot.h"
#include "FrameBuilder.h"
#include "HostileFiles.h"
#include "MessageIds.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

using namespace velmoran;
using namespace velmoran::test;

namespace {

const std::string kPassword = "Secret5";

enum class Source { Vef, Text, Sample };

struct Hostile {
    std::string name;
    Source source;
    Bytes content;
    int status;                                              // the exit status expected
    std::vector<MessageId> messages;                         // one of them is shown (on failure)
    std::optional<std::pair<std::string, Bytes>> restored{}; // name and content on success
};

void PrintTo(const Hostile& c, std::ostream* os)
{
    *os << c.name;
}

// A frame with a ".vef" header when the source is one, bare for the carriers.
FrameBuilder frameFor(Source source)
{
    return FrameBuilder(kPassword, source == Source::Vef);
}

Bytes carrierOf(Source source, const Bytes& frame)
{
    switch (source) {
    case Source::Vef:
        return frame;
    case Source::Text:
        return bytesOf(textCarrier(frame));
    case Source::Sample:
        return sampleCarrier(frame);
    }
    return {};
}

const char* sourceName(Source s)
{
    return s == Source::Vef ? "Vef" : s == Source::Text ? "Text" : "Sample";
}

// The message a damaged block gives, from every reader alike: a damaged first block is
// found before anything is created, one further on by the job.
MessageId blockMessage(Source)
{
    return msg::kDamagedOrWrongPassword;
}

// The message when the first block is already damaged: a format-1.1 ".vef" says so, but in a
// carrier such a frame may as well be no frame at all, and the stronger format is looked for
// next; its refusal cannot tell a wrong password, damaged data and no data apart.
MessageId firstBlockMessage(Source s)
{
    return s == Source::Vef ? blockMessage(s) : msg::kWrongPassword;
}

std::vector<Hostile> hostileCases()
{
    std::vector<Hostile> cases;

    // Every field of a ".vef" header and frame cut at each byte.
    FrameBuilder whole(kPassword);
    whole.name("hi.txt").size(2).block(bytesOf("hi"));
    for (std::size_t n = 0; n < whole.bytes().size(); ++n) {
        const Bytes cut(whole.bytes().begin(), whole.bytes().begin() + static_cast<long>(n));
        cases.push_back({"VefCutAt" + std::to_string(n),
                         Source::Vef,
                         cut,
                         1,
                         {n < 24 ? msg::kNotAVefFile : msg::kDamagedOrWrongPassword}});
    }

    for (const Source s : {Source::Vef, Source::Text, Source::Sample}) {
        const std::string kind = sourceName(s);
        const MessageId damaged = blockMessage(s);
        const MessageId damagedFirst = firstBlockMessage(s);
        // Refused while the head is read: a carrier whose first block fails is looked at as
        // the stronger format next, where nothing opens either, so it gets the one message of
        // a wrong password; a ".vef" says its version, and its damage is named.
        const MessageId refusedAtTheHead = s == Source::Vef ? msg::kDamagedOrWrongPassword : msg::kWrongPassword;
        cases.push_back({kind + "BlockLength0",
                         s,
                         carrierOf(s, frameFor(s).name("data.bin").size(4).rawBlock(0, {}, 0).bytes()),
                         1,
                         {damagedFirst}});
        // The longest block the buffer holds is read, though no writer makes one.
        cases.push_back({kind + "BlockLength10500",
                         s,
                         carrierOf(s, frameFor(s)
                                          .name("data.bin")
                                          .size(4)
                                          .rawBlock(10500, paddedZlibStream(bytesOf("abcd"), 10500), 10500)
                                          .bytes()),
                         0,
                         {},
                         std::make_pair(std::string("data.bin"), bytesOf("abcd"))});
        Bytes over = frameFor(s).name("data.bin").size(5).rawBlock(10501, Bytes(10500, 7), 10500).bytes();
        over.push_back(7);
        cases.push_back({kind + "BlockLength10501", s, carrierOf(s, over), 1, {damagedFirst}});
        cases.push_back({kind + "BlockLength65535",
                         s,
                         carrierOf(s, frameFor(s).name("data.bin").size(5).rawBlock(65535, {}, 0).bytes()),
                         1,
                         {damagedFirst}});
        cases.push_back({kind + "SizeZeroWithData",
                         s,
                         carrierOf(s, frameFor(s).name("data.bin").size(0).block(bytesOf("abc")).bytes()),
                         1,
                         {refusedAtTheHead}});
        cases.push_back({kind + "SizeFourGigabytesLessOne",
                         s,
                         carrierOf(s, frameFor(s).name("data.bin").size(0xFFFFFFFFu).block(bytesOf("abc")).bytes()),
                         1,
                         {refusedAtTheHead, damaged}}); // a carrier goes on into its filler
        cases.push_back(
            {kind + "NameOf300BytesWithoutItsZero",
             s,
             carrierOf(s, frameFor(s).name(std::string(300, 'n'), false).size(3).block(bytesOf("abc")).bytes()),
             1,
             {damaged, refusedAtTheHead}});
    }

    // A size of 0 with an empty block is an empty file, restored as such.
    cases.push_back({"VefSizeZeroEmptyBlock",
                     Source::Vef,
                     FrameBuilder(kPassword).name("empty.txt").size(0).block({}).bytes(),
                     0,
                     {},
                     std::make_pair(std::string("empty.txt"), Bytes{})});

    // Recorded names that try to leave the folder or reach the terminal.
    const std::pair<std::string, std::string> names[] = {
        {"../escape.txt", "escape.txt"},
        {"/etc/absolute.txt", "absolute.txt"},
        {"sub/dir/deep.txt", "deep.txt"},
        {"..", "restored-file"},
        {"a\x01"
         "b\nc\x1b[2J.txt",
         "abc[2J.txt"},
        {"C:\\Windows\\win.ini", "win.ini"},
    };
    int n = 0;
    for (const auto& [recorded, restored] : names)
        for (const Source s : {Source::Vef, Source::Text})
            cases.push_back({std::string(sourceName(s)) + "RecordedName" + std::to_string(n++),
                             s,
                             carrierOf(s, frameFor(s).name(recorded).size(3).block(bytesOf("abc")).bytes()),
                             0,
                             {},
                             std::make_pair(restored, bytesOf("abc"))});

    // Text carriers after an editor had them.
    const std::string text =
        textCarrier(FrameBuilder(kPassword, false).name("hi.txt").size(2).block(bytesOf("hi")).bytes());
    const auto perLine = [&](auto change) {
        std::string out;
        std::size_t lineNo = 0, start = 0;
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2, ++lineNo)
            out += change(text.substr(start, end - start), lineNo);
        return bytesOf(out);
    };
    const auto stripped = [](std::string line) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        return line;
    };
    // 1 check line, 7 name lines, 4 size lines: the blocks start at line 12.
    constexpr std::size_t kFirstBlockLine = 12;
    cases.push_back({"TextAllTrailingWhitespaceStripped",
                     Source::Text,
                     perLine([&](std::string l, std::size_t) { return stripped(l) + "\r\n"; }),
                     1,
                     {msg::kWrongPassword}});
    cases.push_back(
        {"TextBlockLinesStripped",
         Source::Text,
         perLine([&](std::string l, std::size_t k) { return (k >= kFirstBlockLine ? stripped(l) : l) + "\r\n"; }),
         1,
         {msg::kWrongPassword}});
    cases.push_back({"TextBlockLinesShorterThanEight",
                     Source::Text,
                     perLine([&](std::string l, std::size_t k) {
                         return (k >= kFirstBlockLine ? l.substr(l.size() - 5) : l) + "\r\n";
                     }),
                     1,
                     {msg::kWrongPassword}});
    cases.push_back(
        {"TextEndsAfterTheSize",
         Source::Text,
         perLine([&](std::string l, std::size_t k) { return k < kFirstBlockLine ? l + "\r\n" : std::string(); }),
         1,
         {msg::kWrongPassword}});
    // Line ends turned into bare LFs fail the text test: the file is a carrier of unknown
    // format, whose geometry the tool asks for, and read with one it is no frame.
    const Bytes lfOnly = perLine([](std::string l, std::size_t) { return l + "\n"; });
    cases.push_back({"TextWithLfOnlyLinesNeedsAGeometry", Source::Text, lfOnly, 2, {msg::kCliAnswerGeometry}});
    cases.push_back({"TextWithLfOnlyLinesReadAsSamples",
                     Source::Sample,
                     lfOnly,
                     1,
                     {msg::kWrongPassword, msg::kDamagedOrWrongPassword}});
    return cases;
}

class HostileSource : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileSource, RefusedClearlyOrRestoredInItsOwnFolder)
{
    const Hostile& c = GetParam();
    TempDir dir;
    writeFile(dir.file("pw"), kPassword + "\n");
    const std::string work = dir.file("work");
    std::filesystem::create_directories(work + "/run");
    const std::string input = c.source == Source::Vef    ? "input.vef"
                              : c.source == Source::Text ? "input.txt"
                                                         : "input.dat";
    writeFile(work + "/" + input, c.content);
    std::vector<std::string> args{"unhide", "../" + input, "--password-file", dir.file("pw"), "--quiet"};
    if (c.source == Source::Sample)
        args.insert(args.end(), {"--bits", "8", "--header", "0"});

    const FolderSnapshot before = snapshotOf(work);
    CliOptions options;
    options.cwd = work + "/run";
    const CliResult r = runCli(args, options);
    ASSERT_FALSE(r.timedOut);
    ASSERT_EQ(r.signal, 0) << r.err;
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
    EXPECT_EQ(r.exitStatus, c.status) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "a recorded name reached the terminal";
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << "a recorded name reached the terminal";
    if (c.status != 0) {
        bool shown = false;
        for (const MessageId id : c.messages)
            shown = shown || showsMessage(r.err, id);
        EXPECT_TRUE(shown) << r.err;
    }

    // Whatever happened, only files right inside the run folder may have appeared.
    for (const auto& path : changedPaths(before, snapshotOf(work)))
        EXPECT_TRUE(path.rfind("run/", 0) == 0 && path.find('/', 4) == std::string::npos) << path;
    if (c.restored) {
        const std::string out = work + "/run/" + c.restored->first;
        ASSERT_TRUE(std::filesystem::exists(out)) << r.err;
        EXPECT_EQ(readFile(out), c.restored->second);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileSource, ::testing::ValuesIn(hostileCases()),
                         [](const auto& p) { return p.param.name; });

} // namespace

namespace {

struct LyingPicture {
    const char* name;
    LyingBmp spec;
    MessageId message; // rows beyond the file: the samples cannot be found; a lying colour table: conversion fails
};

void PrintTo(const LyingPicture& c, std::ostream* os)
{
    *os << c.name;
}

LyingBmp withRows(std::int32_t width, std::int32_t height, std::uint16_t bits = 8)
{
    LyingBmp spec;
    spec.width = width;
    spec.height = height;
    spec.bits = bits;
    spec.tableEntries = bits == 8 ? 256 : 16;
    return spec;
}

LyingBmp withColours(std::uint32_t colorsUsed, std::uint16_t bits)
{
    LyingBmp spec = withRows(4, 4, bits);
    spec.colorsUsed = colorsUsed;
    return spec;
}

const LyingPicture kLyingPictures[] = {
    {"WidthTimesHeightBeyondTheFile", withRows(64, 64), msg::kCarrierSamplesNotFound},
    {"FourBitRowsBeyondTheFile", withRows(1000, 3, 4), msg::kCarrierSamplesNotFound},
    {"HugeWidth", withRows(0x7FFFFFFF, 1, 4), msg::kCarrierSamplesNotFound},
    {"NegativeWidth", withRows(-4, 4), msg::kCarrierSamplesNotFound},
    {"TopDownBeyondTheFile", withRows(4, -64), msg::kCarrierSamplesNotFound},
    {"MostNegativeHeight", withRows(4, INT32_MIN), msg::kCarrierSamplesNotFound},
    {"ColourCountOfFourBillion", withColours(0xFFFFFFFFu, 8), msg::kBitmapConversionFailed},
    {"ColourCountBeyondTheBitCount", withColours(300, 4), msg::kBitmapConversionFailed},
};

class LyingPictureHeader : public ::testing::TestWithParam<LyingPicture> {};

// Offered the conversion to 24 bits, a picture whose header lies is refused before a byte
// of it changes.
TEST_P(LyingPictureHeader, ConversionIsRefusedAndNothingChanges)
{
    TempDir dir;
    writeFile(dir.file("pw"), kPassword + "\n");
    const std::string work = dir.file("work");
    std::filesystem::create_directories(work + "/run");
    writeFile(work + "/data.txt", std::string("the data to hide"));
    writeFile(work + "/picture.bmp", lyingBmp(GetParam().spec));

    const FolderSnapshot before = snapshotOf(work);
    CliOptions options;
    options.cwd = work + "/run";
    const CliResult r = runCli(
        {"hide", "--convert", "--quiet", "--password-file", dir.file("pw"), "../data.txt", "../picture.bmp"}, options);
    ASSERT_FALSE(r.timedOut);
    ASSERT_EQ(r.signal, 0) << r.err;
    EXPECT_EQ(r.exitStatus, 1) << r.err;
    EXPECT_TRUE(showsMessage(r.err, GetParam().message)) << r.err;
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
    EXPECT_EQ(changedPaths(before, snapshotOf(work)), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Pictures, LyingPictureHeader, ::testing::ValuesIn(kLyingPictures),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace

namespace {

// A line longer than the memory bound: the readers keep a bounded part of a line, so a text
// carrier with such a line is read and hidden into like any other.
constexpr std::int64_t kHugeLine = std::int64_t{400} << 20;

// Writes `text` with a hole of kHugeLine zero bytes (sparse: no disk space) at `at`.
void writeWithHole(const std::string& path, const std::string& text, std::size_t at)
{
    writeFile(path, text.substr(0, at));
    std::filesystem::resize_file(path, at + static_cast<std::uintmax_t>(kHugeLine));
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << text.substr(at);
}

struct HugeLineRun {
    TempDir dir;
    std::string work = dir.file("work");
    HugeLineRun()
    {
        writeFile(dir.file("pw"), kPassword + "\n");
        std::filesystem::create_directories(work + "/run");
    }
    CliResult run(const std::vector<std::string>& args)
    {
        CliOptions options;
        options.cwd = work + "/run";
        options.timeoutSeconds = 120;
        std::vector<std::string> all = args;
        all.insert(all.end(), {"--quiet", "--password-file", dir.file("pw")});
        return runCli(all, options);
    }
};

TEST(HugeLine, InsideTheFrameOfATextCarrierIsReadInBoundedMemory)
{
    HugeLineRun t;
    const Bytes data = mixedData(300);
    const std::string text = textCarrier(FrameBuilder(kPassword, false).name("data.bin").size(300).block(data).bytes());
    // Into line 100, before its 8 carrying characters: far behind the 500 bytes of the text test.
    const std::size_t line100 = text.find("Line 100 ");
    ASSERT_NE(line100, std::string::npos);
    writeWithHole(t.work + "/carrier.txt", text, line100 + 9);

    const CliResult r = t.run({"unhide", "../carrier.txt"});
    ASSERT_EQ(r.signal, 0) << r.err;
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(readFile(t.work + "/run/data.bin"), data);
}

TEST(HugeLine, BehindTheFrameIsCopiedInBoundedMemory)
{
    HugeLineRun t;
    std::string text;
    for (int k = 0; k < 300; ++k)
        text += "A short line of the carrier, number " + std::to_string(k) + "\r\n";
    const std::size_t hole = text.size() + 4;
    text += "Then a line with a hole\r\nand the last line\r\n";
    writeWithHole(t.work + "/carrier.txt", text, hole);
    writeFile(t.work + "/data.txt", std::string("hidden in front of a huge line"));

    CliResult r = t.run({"hide", "--touch", "../data.txt", "../carrier.txt"});
    ASSERT_EQ(r.signal, 0) << r.err;
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    // The frame added 8 characters to each of its lines; the huge line and the lines after
    // it are kept byte for byte.
    const auto grown = std::filesystem::file_size(t.work + "/carrier.txt") - text.size() - kHugeLine;
    EXPECT_TRUE(grown % 8 == 0 && grown > 0 && grown < 8 * 300) << grown;
    const std::string tail = text.substr(hole);
    std::ifstream in(t.work + "/carrier.txt", std::ios::binary);
    in.seekg(-static_cast<std::streamoff>(tail.size()), std::ios::end);
    std::string end(tail.size(), '\0');
    in.read(end.data(), static_cast<std::streamsize>(end.size()));
    EXPECT_EQ(end, tail);
    r = t.run({"unhide", "../carrier.txt", "-o", "restored.txt"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(readFile(t.work + "/run/restored.txt"), bytesOf("hidden in front of a huge line"));
}

} // namespace

namespace {

// The frame's size field holds 32 bits: a data file of 4 GiB is refused before anything is
// written, by both commands that would record its size.
TEST(FourGibibytes, DataFileIsRefusedBeforeAnythingIsWritten)
{
    TempDir dir;
    writeFile(dir.file("pw"), kPassword + "\n");
    const std::string work = dir.file("work");
    std::filesystem::create_directories(work + "/run");
    writeFile(work + "/huge.bin", std::string("x"));
    std::filesystem::resize_file(work + "/huge.bin", std::uintmax_t{1} << 32); // sparse: no disk space
    writeFile(work + "/carrier.txt", textCarrier({}, 400));
    const FolderSnapshot before = snapshotOf(work);
    CliOptions options;
    options.cwd = work + "/run";
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"encrypt", "../huge.bin", "-o", "huge.vef"}, {"hide", "../huge.bin", "../carrier.txt"}}) {
        std::vector<std::string> all = args;
        all.insert(all.end(), {"--quiet", "--password-file", dir.file("pw")});
        const CliResult r = runCli(all, options);
        EXPECT_EQ(r.exitStatus, 1) << r.err;
        EXPECT_TRUE(showsMessage(r.err, msg::kDataFileTooLarge)) << r.err;
    }
    EXPECT_EQ(changedPaths(before, snapshotOf(work)), std::vector<std::string>{});
}

} // namespace
