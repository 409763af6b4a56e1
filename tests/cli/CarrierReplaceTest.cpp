// Proves how a picture or sound carrier takes its new content: written beside it and renamed
// into place with its permission bits, through a symbolic link to the file the link names,
// and in place for a carrier with several hard links, which keeps every name.

#include "CarrierFiles.h"
#include "CliFolder.h"
#include "HeldFile.h"

#include <gtest/gtest.h>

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

TEST(CarrierReplace, SeveralHardLinksKeepSharingTheCarrier)
{
    CliFolder f;
    writeFile(f.file("sound.wav"), wavFile(60000));
    ASSERT_EQ(::link(f.file("sound.wav").c_str(), f.file("same.wav").c_str()), 0);
    const ino_t before = statusOf(f.file("sound.wav")).st_ino;

    const CliResult hidden = f.run({"hide", "secret.doc", "sound.wav", "--password-file", "password"});
    ASSERT_EQ(hidden.exitStatus, 0) << hidden.err;
    EXPECT_EQ(statusOf(f.file("sound.wav")).st_ino, before);
    EXPECT_EQ(statusOf(f.file("same.wav")).st_ino, before);
    EXPECT_EQ(statusOf(f.file("sound.wav")).st_nlink, 2u);
}

} // namespace
} // namespace velmoran::test
