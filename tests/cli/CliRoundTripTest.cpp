// Proves that every carrier kind, and a ".vef", hidden or encrypted with velmoran-cli comes back byte for byte with
// velmoran-cli, under the recorded name by default, with the carrier's date and time kept and nothing printed; in
// format 1.1 and in format 2 (PNG and FLAC included), which unhide recognises by itself.

#include "CarrierFiles.h"
#include "CliFolder.h"
#include "MessageIds.h"

#include <spng.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace velmoran::test {
namespace {

namespace fs = std::filesystem;

struct RoundTripCase {
    const char* name;
    const char* carrierName;
    std::vector<std::uint8_t> (*make)();
    std::vector<std::string> hideOptions;
    std::vector<std::string> unhideOptions;
    int bitsAfter; // the picture's bit count after hiding; 0 for other kinds
    // A format-2 frame above a tenth of the carrier's usable samples: hidden with a warning.
    bool largeShare = false;
};

std::ostream& operator<<(std::ostream& out, const RoundTripCase& c)
{
    return out << c.name;
}

const std::vector<std::string> kPassword = {"--password-file", "password"};
const std::vector<std::string> kFormat2 = {"--format", "2", "--password-file", "password"};

const RoundTripCase kCases[] = {
    {"Bitmap24", "photo.bmp", [] { return bmpFile(200, 200, 24); }, kPassword, kPassword, 24},
    {"Bitmap8Converted",
     "palette.bmp",
     [] { return bmpFile(200, 200, 8); },
     {"--convert", "--password-file", "password"},
     kPassword,
     24},
    {"Bitmap8Kept",
     "palette.bmp",
     [] { return bmpFile(200, 200, 8); },
     {"--no-convert", "--password-file", "password"},
     kPassword,
     8},
    {"Wav", "sound.wav", [] { return wavFile(60000); }, kPassword, kPassword, 0},
    {"Voc", "voice.voc", [] { return vocFile(60000); }, kPassword, kPassword, 0},
    {"Text", "letter.txt", [] { return textFile(6000); }, kPassword, kPassword, 0},
    {"Unsupported",
     "blob.dat",
     [] { return rawFile(120000); },
     {"--bits", "16", "--header", "100", "--password-file", "password"},
     {"--bits", "16", "--header", "100", "--password-file", "password"},
     0},
    // Without a password the unhide side asks for none, and ignores one that is given.
    {"WavWithoutPassword", "sound.wav", [] { return wavFile(60000); }, {"--no-password"}, {}, 0},
    {"VocPasswordIgnored", "voice.voc", [] { return vocFile(60000); }, {"--no-password"}, {"--password-stdin"}, 0},
    // Format 2 in carriers where the data takes less than a tenth of the sample bytes.
    {"Bitmap24Format2", "photo.bmp", [] { return bmpFile(400, 400, 24); }, kFormat2, kPassword, 24},
    {"WavFormat2", "sound.wav", [] { return wavFile(300000); }, kFormat2, kPassword, 0},
    {"VocFormat2", "voice.voc", [] { return vocFile(300000); }, kFormat2, kPassword, 0},
    {"TextFormat2", "letter.txt", [] { return textFile(6000); }, kFormat2, kPassword, 0},
    {"PngRgbFormat2", "photo.png", [] { return pngFile(400, 300, SPNG_COLOR_TYPE_TRUECOLOR, 8); }, kFormat2, kPassword,
     0},
    {"PngRgbaFormat2", "photo.png", [] { return pngFile(400, 300, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 8); }, kFormat2,
     kPassword, 0},
    {"PngGreyFormat2", "photo.png", [] { return pngFile(700, 500, SPNG_COLOR_TYPE_GRAYSCALE, 8); }, kFormat2, kPassword,
     0},
    {"Png16Format2", "photo.png", [] { return pngFile(400, 300, SPNG_COLOR_TYPE_TRUECOLOR, 16); }, kFormat2, kPassword,
     0},
    // The sound fixtures are short: the frame takes more than a tenth of their samples.
    {"Flac16Format2", "sound.flac", [] { return flacFile("stereo-16bit.flac"); }, kFormat2, kPassword, 0, true},
    {"Flac24Format2", "sound.flac", [] { return flacFile("stereo-24bit.flac"); }, kFormat2, kPassword, 0, true},
};

class CliRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(CliRoundTrip, HideThenUnhide)
{
    const RoundTripCase& c = GetParam();
    CliFolder folder;
    const std::string carrier = folder.file(c.carrierName);
    const auto original = c.make();
    writeFile(carrier, original);
    const auto oldTime = fs::last_write_time(carrier) - std::chrono::hours(24 * 100);
    fs::last_write_time(carrier, oldTime);

    std::vector<std::string> hide = {"hide", "secret.doc", c.carrierName};
    hide.insert(hide.end(), c.hideOptions.begin(), c.hideOptions.end());
    const CliResult hidden = folder.run(hide);
    ASSERT_EQ(hidden.exitStatus, 0) << hidden.err;
    if (c.largeShare) {
        EXPECT_TRUE(saidMessage(hidden, msg::kStrongFormatLargeShare)) << hidden.err;
        EXPECT_EQ(std::count(hidden.err.begin(), hidden.err.end(), '\n'), 1) << "the warning alone";
    } else {
        EXPECT_EQ(hidden.err, "") << "no terminal: no progress";
    }
    EXPECT_NE(readFile(carrier), original);
    EXPECT_EQ(fs::last_write_time(carrier), oldTime);
    EXPECT_EQ(readFile(folder.data), folder.dataBytes) << "no --wipe: the data file stays";
    if (c.bitsAfter != 0) {
        EXPECT_EQ(readFile(carrier)[28], c.bitsAfter);
    }

    // Unhide from another folder: the restored file lands there under the recorded name.
    TempDir out;
    std::vector<std::string> unhide = {"unhide", carrier};
    for (const std::string& option : c.unhideOptions)
        unhide.push_back(option == "password" ? folder.passwordFile : option);
    CliOptions elsewhere;
    elsewhere.cwd = out.path().string();
    elsewhere.stdinText = "some other password\n";
    const CliResult restored = runCli(unhide, elsewhere);
    ASSERT_EQ(restored.exitStatus, 0) << restored.err;
    EXPECT_EQ(readFile(out.file("secret.doc")), folder.dataBytes);
}

INSTANTIATE_TEST_SUITE_P(Carriers, CliRoundTrip, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RoundTripCase>& param) { return param.param.name; });

TEST(CliRoundTrip, EncryptThenUnhideTheVef)
{
    CliFolder folder;
    // Default name: the data file's name and ".vef", in the current folder.
    const CliResult encrypted = folder.run({"encrypt", folder.data, "--password-file", "password"});
    ASSERT_EQ(encrypted.exitStatus, 0) << encrypted.err;
    const std::string vef = folder.file("secret.doc.vef");
    const auto bytes = readFile(vef);
    ASSERT_GE(bytes.size(), 24u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 22), std::string("VelmoranEncryptedFile\0", 22));

    const CliResult restored =
        runCli({"unhide", "secret.doc.vef", "-o", "back.doc", "--password-stdin"}, folder.in("correct horse\n"));
    ASSERT_EQ(restored.exitStatus, 0) << restored.err;
    EXPECT_EQ(readFile(folder.file("back.doc")), folder.dataBytes);

    // A name without ".vef" gets it, so that unhiding knows the file by its name.
    const CliResult named = folder.run({"encrypt", "secret.doc", "-o", "archive", "--password-file", "password"});
    ASSERT_EQ(named.exitStatus, 0) << named.err;
    EXPECT_TRUE(fs::exists(folder.file("archive.vef")));
    EXPECT_FALSE(fs::exists(folder.file("archive")));
}

// A file is what its content says; of its name only its own final extension counts, never
// a ".vef" or ".wav" inside the name or in a folder's name.
TEST(CliRoundTrip, MisleadingNamesDoNotHideTheData)
{
    CliFolder folder;
    fs::create_directories(folder.file("my.vef.d"));
    fs::create_directories(folder.file("sounds.wav"));
    struct Case {
        std::string carrier;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"trip.vef.bmp", bmpFile(200, 200, 24)},
        {"my.vef.d/photo.bmp", bmpFile(200, 200, 24)},
        {"sounds.wav/photo.bmp", bmpFile(200, 200, 24)},
        {"sounds.wav/voice", vocFile(60000)},       // no extension: known by its signature
        {"holiday.wav.bmp", wavFile(60000)},        // a sound under a picture's name
    };
    for (const Case& c : cases) {
        writeFile(folder.file(c.carrier), c.bytes);
        const CliResult hidden = folder.run({"hide", "secret.doc", c.carrier, "--password-file", "password"});
        ASSERT_EQ(hidden.exitStatus, 0) << c.carrier << ": " << hidden.err;
        const CliResult restored =
            folder.run({"unhide", c.carrier, "-o", "back.doc", "-f", "--password-file", "password"});
        ASSERT_EQ(restored.exitStatus, 0) << c.carrier << ": " << restored.err;
        EXPECT_EQ(readFile(folder.file("back.doc")), folder.dataBytes) << c.carrier;
    }

    // A ".vef" under another name is still a ".vef".
    ASSERT_EQ(folder.run({"encrypt", "secret.doc", "-o", "archive.vef", "--password-file", "password"}).exitStatus, 0);
    fs::rename(folder.file("archive.vef"), folder.file("holiday.jpg"));
    const CliResult decrypted =
        folder.run({"unhide", "holiday.jpg", "-o", "again.doc", "--password-file", "password"});
    ASSERT_EQ(decrypted.exitStatus, 0) << decrypted.err;
    EXPECT_EQ(readFile(folder.file("again.doc")), folder.dataBytes);
}

TEST(CliRoundTrip, Format2FrameWhoseFirstBitsLookLikeNoPasswordStillAsksForOne)
{
    // Format 1.1's check value sits in the lowest bits of the first 8 samples: make them
    // read 42, "no password needed". A format-2 frame changes one of them only when one
    // of its keyed places falls there (a few runs in a hundred); such a run is tried
    // again with a new salt.
    CliFolder folder;
    auto picture = bmpFile(600, 600, 24);
    const auto checkValue = [](const std::vector<std::uint8_t>& bytes) {
        unsigned value = 0;
        for (unsigned bit = 0; bit < 8; ++bit)
            value |= (bytes[64 + 3 * bit] & 1u) << bit;
        return value;
    };
    for (unsigned bit = 0; bit < 8; ++bit) {
        std::uint8_t& sample = picture[64 + 3 * bit];
        sample = static_cast<std::uint8_t>((sample & ~1u) | ((42u >> bit) & 1u));
    }
    ASSERT_EQ(checkValue(picture), 42u);
    bool stillReads42 = false;
    for (int attempt = 0; attempt < 10 && !stillReads42; ++attempt) {
        writeFile(folder.file("photo.bmp"), picture);
        const CliResult hidden =
            folder.run({"hide", "secret.doc", "photo.bmp", "--format", "2", "--password-file", "password"});
        ASSERT_EQ(hidden.exitStatus, 0) << hidden.err;
        stillReads42 = checkValue(readFile(folder.file("photo.bmp"))) == 42u;
    }
    ASSERT_TRUE(stillReads42);
    const CliResult restored = folder.run({"unhide", "photo.bmp", "-o", "back.doc", "--password-file", "password"});
    ASSERT_EQ(restored.exitStatus, 0) << restored.err;
    EXPECT_EQ(readFile(folder.file("back.doc")), folder.dataBytes);
}

TEST(CliRoundTrip, Format2WarnsWhenTheDataTakesMoreThanATenth)
{
    CliFolder folder;
    struct Case {
        int width;
        bool warned;
    };
    // The frame of the 3000-byte data file takes about 16000 of the picture's 3 * width^2
    // sample bytes.
    for (const Case c : {Case{200, true}, Case{400, false}}) {
        writeFile(folder.file("photo.bmp"), bmpFile(c.width, c.width, 24));
        const CliResult hidden =
            folder.run({"hide", "secret.doc", "photo.bmp", "--format", "2", "--password-file", "password"});
        EXPECT_EQ(hidden.exitStatus, 0) << hidden.err;
        EXPECT_EQ(saidMessage(hidden, msg::kStrongFormatLargeShare), c.warned) << c.width << hidden.err;
    }
}

TEST(CliRoundTrip, Format2VefRestoresAndRefusesAnyChangeWithoutOutput)
{
    CliFolder folder;
    const CliResult encrypted =
        folder.run({"encrypt", folder.data, "-o", "strong.vef", "--format", "2", "--password-file", "password"});
    ASSERT_EQ(encrypted.exitStatus, 0) << encrypted.err;
    const auto good = readFile(folder.file("strong.vef"));
    ASSERT_GE(good.size(), 24u);
    EXPECT_EQ(std::string(good.begin(), good.begin() + 24), std::string("VelmoranEncryptedFile\0\x02\x00", 24));

    const CliResult restored = folder.run({"unhide", "strong.vef", "-o", "back.doc", "--password-file", "password"});
    ASSERT_EQ(restored.exitStatus, 0) << restored.err;
    EXPECT_EQ(readFile(folder.file("back.doc")), folder.dataBytes);

    // A wrong password and a changed byte anywhere after the version say the same, and
    // leave no file behind.
    writeFile(folder.file("wrong"), std::string("correct horsE\n"));
    const CliResult wrong = folder.run({"unhide", "strong.vef", "-o", "w.doc", "--password-file", "wrong"});
    EXPECT_EQ(wrong.exitStatus, 1);
    EXPECT_TRUE(saidMessage(wrong, msg::kWrongPassword)) << wrong.err;
    EXPECT_FALSE(fs::exists(folder.file("w.doc")));
    for (const std::size_t offset : {std::size_t{30}, good.size() / 2, good.size() - 1}) {
        auto changed = good;
        changed[offset] ^= 0x04;
        writeFile(folder.file("changed.vef"), changed);
        const CliResult refused =
            folder.run({"unhide", "changed.vef", "-o", "c.doc", "--password-file", "password"});
        EXPECT_EQ(refused.exitStatus, 1) << offset;
        EXPECT_TRUE(saidMessage(refused, msg::kWrongPassword)) << offset << refused.err;
        EXPECT_FALSE(fs::exists(folder.file("c.doc"))) << offset;
    }
}

} // namespace
} // namespace velmoran::test
