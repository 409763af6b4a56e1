// Proves that velmoran-cli settles everything a picture conversion depends on before the
// picture is rewritten: a picture that would still be too small at 24 bits is refused as it
// is, a requested backup holds the picture as the user had it, and a backup that cannot be
// made stops the run with status 1 before the carrier is touched.

#include "CarrierFiles.h"
#include "CliFolder.h"
#include "MessageIds.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velmoran::test {
namespace {

namespace fs = std::filesystem;

TEST(CliConversion, StillTooSmallAfterConversionIsRefusedUntouched)
{
    CliFolder f;
    // 30 x 30 pixels carry about 110 frame bytes at 24 bits; the data file needs far more.
    const auto picture = bmpFile(30, 30, 8);
    writeFile(f.file("palette.bmp"), picture);
    const CliResult result =
        f.run({"hide", "secret.doc", "palette.bmp", "--convert", "--backup", "--password-file", "password"});
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_TRUE(saidMessage(result, msg::kCarrierTooSmall)) << result.err;
    EXPECT_EQ(readFile(f.file("palette.bmp")), picture) << "still 8 bits, byte for byte";
    EXPECT_FALSE(fs::exists(f.file("Copy of palette.bmp")));
}

TEST(CliConversion, BackupHoldsThePictureAsTheUserHadIt)
{
    struct Case {
        const char* carrier;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"palette.bmp", bmpFile(200, 200, 8)},
        {"palette.png", readFile(vectorPath("pngsuite/basn3p08.png"))},
    };
    for (const Case& c : cases) {
        CliFolder f;
        writeFile(f.file(c.carrier), c.bytes);
        // Small enough for the 32 x 32 PNG once it is converted.
        writeFile(f.file("note.txt"), std::string("meet at noon\n"));
        const CliResult result =
            f.run({"hide", "note.txt", c.carrier, "--convert", "--backup", "--password-file", "password"});
        ASSERT_EQ(result.exitStatus, 0) << c.carrier << ": " << result.err;
        EXPECT_EQ(readFile(f.file(std::string("Copy of ") + c.carrier)), c.bytes) << c.carrier;
        EXPECT_NE(readFile(f.file(c.carrier)), c.bytes) << c.carrier << ": converted and carrying";
    }
}

// A folder in the backup's place: no backup can be written there, not even by root.
TEST(CliConversion, FailedBackupStopsBeforeTheCarrierIsTouched)
{
    struct Case {
        const char* carrier;
        std::vector<std::uint8_t> bytes;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {"photo.bmp", bmpFile(200, 200, 24), {}},
        {"palette.bmp", bmpFile(200, 200, 8), {"--convert"}},
    };
    for (const Case& c : cases) {
        CliFolder f;
        writeFile(f.file(c.carrier), c.bytes);
        const std::string backup = f.file(std::string("Copy of ") + c.carrier);
        fs::create_directory(backup);
        writeFile(backup + "/inside", std::string("keeps the folder from being replaced"));
        std::vector<std::string> args = {"hide",   "secret.doc", c.carrier, "--backup", "--yes", "--wipe",
                                         "--password-file", "password"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliResult result = f.run(args);
        EXPECT_EQ(result.exitStatus, 1) << c.carrier << ": " << result.err;
        EXPECT_TRUE(saidMessage(result, msg::kBackupFailed)) << result.err;
        EXPECT_EQ(readFile(f.file(c.carrier)), c.bytes) << c.carrier;
        EXPECT_EQ(readFile(f.data), f.dataBytes) << "no wipe";
    }
}

} // namespace
} // namespace velmoran::test
