// Proves that velmoran-cli's peak memory does not grow with the files: a 1 GiB data file
// encrypted and restored, and a 1 MiB file hidden in and restored from a picture of more
// than 2 GiB, each within 2 MB of the same run on small files; and that a picture of more
// than 4 GiB carries a file like any other. Fills gigabytes of disk
// for minutes, so it is registered only with -DVELMORAN_LARGE_TESTS=ON (label "large").
#include "CliProcess.h"
#include "HostileFiles.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace velmoran::test;
namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kMiB = 1 << 20;
constexpr long kAllowedGrowthKb = 2048;
constexpr std::uint64_t kPictureAboveTwoGiB = 2200 * kMiB;
constexpr std::uint64_t kPictureAboveFourGiB = 4200 * kMiB;

void writeMixed(const std::string& path, std::uint64_t size)
{
    std::ofstream out(path, std::ios::binary);
    for (std::uint64_t done = 0, seed = 1; done < size; done += kMiB, ++seed) {
        const auto piece =
            mixedData(static_cast<std::size_t>(std::min(kMiB, size - done)), static_cast<std::uint32_t>(seed));
        out.write(reinterpret_cast<const char*>(piece.data()), static_cast<std::streamsize>(piece.size()));
    }
}

// A 24-bit picture of `size` bytes: its headers, then a hole that reads as black pixels.
void writePicture(const std::string& path, std::uint64_t size)
{
    LyingBmp spec;
    spec.bits = 24;
    spec.tableEntries = 0;
    spec.pixelBytes = 64;
    writeFile(path, lyingBmp(spec));
    fs::resize_file(path, size);
}

struct Sizes {
    long small = 0;
    long large = 0;
};

class LargeFiles : public ::testing::Test {
protected:
    TempDir dir;
    std::string pw = dir.file("pw");
    void SetUp() override
    {
        writeFile(pw, std::string("Secret5\n"));
        // Under AddressSanitizer freed blocks wait in a quarantine of up to 256 MB, which
        // would be measured as the tool's memory: the tool runs without it here.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options =
            (asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : std::string()) + "quarantine_size_mb=0";
        ::setenv("ASAN_OPTIONS", options.c_str(), 1);
    }

    long peakOf(std::vector<std::string> args)
    {
        args.insert(args.end(), {"--quiet", "--password-file", pw});
        CliOptions options;
        options.cwd = dir.path().string();
        options.timeoutSeconds = 1800;
        const CliResult r = runCli(args, options);
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        return r.peakMemoryKb;
    }

    static void report(const char* what, const Sizes& s)
    {
        std::printf("%-40s %8ld KB small   %8ld KB large\n", what, s.small, s.large);
        EXPECT_LE(std::labs(s.large - s.small), kAllowedGrowthKb) << what;
    }
};

TEST_F(LargeFiles, EncryptAndRestoreOneGibibyte)
{
    Sizes encrypt, restore;
    for (const std::uint64_t size : {kMiB, 1024 * kMiB}) {
        const std::string data = dir.file("data.bin");
        writeMixed(data, size);
        const long e = peakOf({"encrypt", "data.bin", "-o", "data.vef", "--force"});
        const long r = peakOf({"unhide", "data.vef", "-o", "restored.bin", "--force"});
        EXPECT_EQ(fs::file_size(dir.file("restored.bin")), size);
        (size == kMiB ? encrypt.small : encrypt.large) = e;
        (size == kMiB ? restore.small : restore.large) = r;
        for (const char* f : {"data.bin", "data.vef", "restored.bin"})
            fs::remove(dir.file(f));
    }
    report("encrypt 1 MiB / 1 GiB", encrypt);
    report("restore 1 MiB / 1 GiB from a .vef", restore);
}

TEST_F(LargeFiles, HideInAndRestoreFromAPictureAboveTwoGibibytes)
{
    Sizes hide, restore;
    writeMixed(dir.file("data.bin"), kMiB);
    for (const std::uint64_t size : {48 * kMiB, kPictureAboveTwoGiB}) {
        const std::string picture = dir.file("picture.bmp");
        writePicture(picture, size);
        const long h = peakOf({"hide", "--touch", "data.bin", "picture.bmp"});
        const long r = peakOf({"unhide", "picture.bmp", "-o", "restored.bin", "--force"});
        EXPECT_EQ(readFile(dir.file("restored.bin")), readFile(dir.file("data.bin")));
        (size == 48 * kMiB ? hide.small : hide.large) = h;
        (size == 48 * kMiB ? restore.small : restore.large) = r;
        fs::remove(picture);
    }
    report("hide 1 MiB in 48 MiB / 2200 MiB BMP", hide);
    report("restore it", restore);
}

// Offsets beyond 32 bits: the frame and the filler reach past 4 GiB of carrier.
TEST_F(LargeFiles, HideInAndRestoreFromAPictureAboveFourGibibytes)
{
    writeMixed(dir.file("data.bin"), kMiB);
    writePicture(dir.file("picture.bmp"), kPictureAboveFourGiB);
    const Sizes hide{peakOf({"hide", "--touch", "data.bin", "picture.bmp"}), 0};
    EXPECT_EQ(fs::file_size(dir.file("picture.bmp")), kPictureAboveFourGiB);
    const Sizes restore{peakOf({"unhide", "picture.bmp", "-o", "restored.bin", "--force"}), 0};
    EXPECT_EQ(readFile(dir.file("restored.bin")), readFile(dir.file("data.bin")));
    std::printf("%-40s %8ld KB\n%-40s %8ld KB\n", "hide 1 MiB in 4200 MiB BMP", hide.small, "restore it",
                restore.small);
}

} // namespace
