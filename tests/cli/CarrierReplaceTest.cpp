// Proves how a carrier takes its new content: written beside it and renamed into place with
// its permission bits, through a symbolic link to the file the link names, and in place for
// a carrier with several hard links, which keeps every name: sounds, pictures and texts, PNG
// and FLAC files rewritten whole, in format 1.1 and in format 2.

#include "CarrierFiles.h"
#include "CliFolder.h"
#include "HeldFile.h"

#include <gtest/gtest.h>

#include <spng.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace velmoran::test {
namespace {

namespace fs = std::filesystem;

struct stat statusOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

TEST(CarrierReplace, NewFileWithTheModeThroughALink)
{
    CliFolder f;
    const auto original = wavFile(60000);
    writeFile(f.file("sound.wav"), original);
    ASSERT_EQ(::chmod(f.file("sound.wav").c_str(), 0640), 0);
    fs::create_symlink("sound.wav", f.file("link.wav"));
    const HeldFile oldCarrier(f.file("sound.wav"));
    const ino_t before = oldCarrier.inode();

    const CliResult hidden = f.run({"hide", "secret.doc", "link.wav", "--password-file", "password"});
    ASSERT_EQ(hidden.exitStatus, 0) << hidden.err;
    EXPECT_TRUE(fs::is_symlink(f.file("link.wav"))) << "the link stays a link";
    const struct stat after = statusOf(f.file("sound.wav"));
    EXPECT_NE(after.st_ino, before) << "a new file took the carrier's place";
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_NE(readFile(f.file("sound.wav")), original);
    for (const auto& entry : fs::directory_iterator(f.dir.path()))
        EXPECT_NE(entry.path().filename().string().rfind("VLM", 0), 0u) << "no temporary file stays";

    const CliResult restored = f.run({"unhide", "link.wav", "-o", "back.doc", "--password-file", "password"});
    ASSERT_EQ(restored.exitStatus, 0) << restored.err;
    EXPECT_EQ(readFile(f.file("back.doc")), f.dataBytes);
}

struct LinkedCase {
    const char* name;
    const char* carrierName;
    std::vector<std::uint8_t> (*make)();
    std::vector<std::string> hideOptions;
};

std::ostream& operator<<(std::ostream& out, const LinkedCase& c)
{
    return out << c.name;
}

const LinkedCase kLinkedCases[] = {
    {"Wav", "sound.wav", [] { return wavFile(60000); }, {"--password-file", "password"}},
    {"Text", "letter.txt", [] { return textFile(6000); }, {"--password-file", "password"}},
    {"WavFormat2", "sound.wav", [] { return wavFile(300000); }, {"--format", "2", "--password-file", "password"}},
    {"BitmapFormat2",
     "photo.bmp",
     [] { return bmpFile(400, 400, 24); },
     {"--format", "2", "--password-file", "password"}},
    {"TextFormat2", "letter.txt", [] { return textFile(6000); }, {"--format", "2", "--password-file", "password"}},
    {"PngFormat2",
     "photo.png",
     [] { return pngFile(300, 200, SPNG_COLOR_TYPE_TRUECOLOR, 8); },
     {"--format", "2", "--password-file", "password"}},
    {"Flac", "sound.flac", [] { return flacFile("stereo-16bit.flac"); }, {"--password-file", "password"}},
};

class SeveralHardLinks : public testing::TestWithParam<LinkedCase> {};

// A second name of the carrier sees the hidden data too, and it restores from there.
TEST_P(SeveralHardLinks, KeepSharingTheCarrier)
{
    const LinkedCase& c = GetParam();
    CliFolder f;
    const auto original = c.make();
    writeFile(f.file(c.carrierName), original);
    ASSERT_EQ(::link(f.file(c.carrierName).c_str(), f.file("same").c_str()), 0);
    const ino_t before = statusOf(f.file(c.carrierName)).st_ino;

    std::vector<std::string> hide = {"hide", "secret.doc", c.carrierName};
    hide.insert(hide.end(), c.hideOptions.begin(), c.hideOptions.end());
    const CliResult hidden = f.run(hide);
    ASSERT_EQ(hidden.exitStatus, 0) << hidden.err;
    EXPECT_EQ(statusOf(f.file(c.carrierName)).st_ino, before);
    EXPECT_EQ(statusOf(f.file("same")).st_ino, before);
    EXPECT_EQ(statusOf(f.file(c.carrierName)).st_nlink, 2u);
    EXPECT_NE(readFile(f.file("same")), original);
    for (const auto& entry : fs::directory_iterator(f.dir.path()))
        EXPECT_NE(entry.path().filename().string().rfind("VLM", 0), 0u) << "no temporary file stays";

    // The second name has no extension to tell its kind: the content does.
    const CliResult restored = f.run({"unhide", "same", "-o", "back.doc", "--password-file", "password"});
    ASSERT_EQ(restored.exitStatus, 0) << restored.err;
    EXPECT_EQ(readFile(f.file("back.doc")), f.dataBytes);
}

INSTANTIATE_TEST_SUITE_P(Carriers, SeveralHardLinks, testing::ValuesIn(kLinkedCases),
                         [](const testing::TestParamInfo<LinkedCase>& p) { return p.param.name; });

} // namespace
} // namespace velmoran::test
