// Proves that the hide and unhide jobs carry a file through PNG pictures and FLAC sounds and
// give it back byte for byte, changing nothing but the lowest bit of colour samples and
// sound samples; that a picture too small, a declined conversion and every damaged picture
// of the standard suite are refused with their message while the file stays byte-identical
// and no temporary file is left; and that a rewritten FLAC passes the reference decoder.
#include "Capacity.h"
#include "CarrierIdentification.h"
#include "FlacCarrier.h"
#include "HeldFile.h"
#include "HeaderReader.h"
#include "HideJobs.h"
#include "MessageIds.h"
#include "Paths.h"
#include "PngPixels.h"
#include "RecordingServices.h"
#include "TempDir.h"
#include "UnhideJobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>

using namespace velmoran;
using namespace velmoran::test;

namespace {

namespace fs = std::filesystem;

// The same password serves hide and unhide; the FLAC test also runs with an empty one, which turns
// encryption off.
constexpr const char* kPassword = "carrier-pass";

// FLAC fixtures live in a flac directory beside the vectors directory set by the build, the same
// place that the "../flac/" vector paths below reach.
std::string flacFixture(const std::string& name)
{
    return std::string(VELMORAN_VECTORS_DIR) + "/../flac/" + name;
}

// Whether the data file's whole frame is more than the carrier in the state can take, as the
// hide pages check before a job.
bool carrierTooSmallFor(const JobState& state)
{
    // A separate recorder keeps messages from measuring out of the caller's list. A failed
    // measurement counts as not too small, which leaves the refusal to the job.
    RecordingServices ui;
    const auto measure = measurePayload(state.dataPath, state.dataFileName, ui);
    return measure && carrierCapacity(state) < measure->frameLength;
}

// Takes a copy and returns it sorted, so it can be compared with the sorted listing from filesIn.
std::vector<std::string> sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// Names only, sorted because directory_iterator gives no order; comparing the listing shows that
// no temporary file was left behind.
std::vector<std::string> filesIn(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The reason a refusal names: after "cannot be used: " or in parentheses.
std::string reasonIn(const std::string& text)
{
    // When ". It was left" is missing, find returns npos, the length wraps to a huge value and
    // substr takes the rest of the text.
    const std::string lead = "cannot be used: ";
    const auto at = text.find(lead);
    if (at != std::string::npos)
        return text.substr(at + lead.size(), text.find(". It was left") - at - lead.size());
    // Otherwise this takes the text between the first '(' and the first ')'; an empty result means
    // neither form was found, which the damaged-picture test rejects.
    const auto open = text.find('('), close = text.find(')');
    return open == std::string::npos || close == std::string::npos ? "" : text.substr(open + 1, close - open - 1);
}

JobState hideState(const std::string& carrier, const std::string& data, const std::string& password)
{
    JobState state;
    state.doHide = true;
    // Encryption is on exactly when a password is given; the carrier kind, size and bits stay
    // unset until identification fills them in.
    state.doEncrypt = !password.empty();
    state.carrierPath = carrier;
    state.carrierFileName = fileNameOf(carrier);
    state.dataPath = data;
    state.dataFileName = fileNameOf(data);
    state.originalSize = static_cast<std::int64_t>(fs::file_size(data));
    state.password = password;
    return state;
}

// Identifies the carrier as the unhide page does and restores what it holds into `out`.
bool unhide(const std::string& carrier, const std::string& out, const std::string& password, RecordingServices& ui)
{
    JobState state;
    state.carrierPath = carrier;
    // Passing true selects the unhide side, where a palette picture is refused without a question.
    if (!identifyAndHandleCarrierFile(state, ui, true))
        return false;
    // The check value decides encryption: 42 is what the check byte gives with encryption off, as
    // the cipher tests show.
    const auto check = probeCheckValue(state);
    if (!check)
        return false;
    state.doEncrypt = *check != 42;
    if (readHiddenHeader(state, password) != HiddenHeaderOutcome::Done)
        return false;
    // The output path is set only after the header has been read and just before the data is
    // written out.
    state.dataPath = out;
    return unhideFromBinaryCarrier(state, ui) == JobResult::Done;
}

TEST(EncodedCarriers, EverySuitePictureCarriesAndGivesBackOrIsRefusedAsTooSmall)
{
    TempDir dir;
    const std::string data = dir.file("note.bin");
    writeFile(data, mixedData(40, 7));
    for (const std::string& name : pngSuiteNames(false)) {
        SCOPED_TRACE(name);
        const std::string carrier = dir.file(name);
        fs::copy_file(vectorPath("pngsuite/" + name), carrier, fs::copy_options::overwrite_existing);
        RecordingServices ui;
        ui.answers = {Answer::Yes}; // to the conversion question, where there is one
        JobState state = hideState(carrier, data, kPassword);
        ASSERT_TRUE(identifyAndHandleCarrierFile(state, ui, false));
        ASSERT_EQ(state.carrierKind, CarrierKind::Png);
        const auto before = readFile(carrier); // converted where it had to be
        // The pixels are decoded after any conversion, so only the changes made by the hide job
        // are compared.
        const PngPixels pixelsBefore = decodePng(carrier);

        const auto payload = measurePayload(data, state.dataFileName, ui);
        ASSERT_TRUE(payload);
        // carrierSize counts colour samples and each holds one frame bit, so the capacity is
        // carrierSize / 8 bytes.
        if (carrierTooSmallFor(state)) {
            // Refused only when the frame really does not fit in one bit per colour sample.
            EXPECT_LT(state.carrierSize / 8, payload->frameLength);
            EXPECT_EQ(readFile(carrier), before);
            fs::remove(carrier);
            continue;
        }
        ASSERT_EQ(hideInBinaryCarrier(hideRequestFor(state), state.cipher, ui), JobResult::Done)
            << (ui.messages.empty() ? "" : ui.messages.back().text);
        // Every decoded value may differ only in its lowest bit.
        EXPECT_EQ(changesBeyondLowColourBits(pixelsBefore, decodePng(carrier)), 0);
        // Only the picture and the data file remain, so no temporary file was left beside the
        // carrier.
        EXPECT_EQ(filesIn(dir.path()), sorted({name, "note.bin"}));

        RecordingServices back;
        ASSERT_TRUE(unhide(carrier, dir.file("restored"), kPassword, back))
            << (back.messages.empty() ? "" : back.messages.back().text);
        EXPECT_EQ(readFile(dir.file("restored")), readFile(data));
        // Both files are removed so that the listing check for the next picture sees only its own
        // files.
        fs::remove(dir.file("restored"));
        fs::remove(carrier);
    }
}

TEST(EncodedCarriers, DamagedSuitePicturesAreRefusedAndLeftByteIdentical)
{
    TempDir dir;
    const std::string data = dir.file("note.bin");
    writeFile(data, mixedData(40, 3));
    for (const std::string& name : pngSuiteNames(true)) {
        SCOPED_TRACE(name);
        const std::string carrier = dir.file(name);
        fs::copy_file(vectorPath("pngsuite/" + name), carrier, fs::copy_options::overwrite_existing);
        const auto before = readFile(carrier);
        RecordingServices ui;
        ui.answers = {Answer::Yes};
        JobState state = hideState(carrier, data, kPassword);
        // Refused either when the header is read or when the job decodes the picture.
        bool refused = !identifyAndHandleCarrierFile(state, ui, false);
        // The short-circuit runs the job only on a picture that passes the size check.
        if (!refused)
            refused = carrierTooSmallFor(state) ||
                      hideInBinaryCarrier(hideRequestFor(state), state.cipher, ui) != JobResult::Done;
        EXPECT_TRUE(refused);
        ASSERT_FALSE(ui.messages.empty());
        const MessageId shown = ui.messages.back().id;
        // Any other refusal must come from one of three messages and must name a reason that
        // reasonIn can find.
        if (shown != msg::kAskConvertPng) {
            EXPECT_TRUE(shown == msg::kInvalidPngFile || shown == msg::kCarrierUnusable ||
                        shown == msg::kPngConversionFailed)
                << shown;
            EXPECT_FALSE(reasonIn(ui.messages.back().text).empty()) << ui.messages.back().text;
        }
        // Whatever the stage of refusal, the bytes match the copy taken before identification, and
        // no file was added.
        EXPECT_EQ(readFile(carrier), before);
        EXPECT_EQ(filesIn(dir.path()), sorted({name, "note.bin"}));
        fs::remove(carrier);
    }
}

TEST(EncodedCarriers, DeclinedConversionRefusesAndLeavesThePicture)
{
    TempDir dir;
    const std::string carrier = dir.file("palette.png"), data = dir.file("note.bin");
    fs::copy_file(vectorPath("pngsuite/basn3p08.png"), carrier);
    writeFile(data, mixedData(40, 3));
    const auto before = readFile(carrier);
    RecordingServices ui;
    ui.answers = {Answer::No};
    JobState state = hideState(carrier, data, kPassword);
    // Declining makes identification fail, with the conversion question as its only message,
    // before anything is written.
    EXPECT_FALSE(identifyAndHandleCarrierFile(state, ui, false));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].id, msg::kAskConvertPng);
    EXPECT_EQ(readFile(carrier), before);

    // On the unhide side a palette picture is refused without a question.
    RecordingServices back;
    JobState unhideState;
    unhideState.carrierPath = carrier;
    EXPECT_FALSE(identifyAndHandleCarrierFile(unhideState, back, true));
    ASSERT_EQ(back.messages.size(), 1u);
    EXPECT_EQ(back.messages[0].id, msg::kPngCannotCarry);
}

TEST(EncodedCarriers, IdentifiedByContentWhateverTheName)
{
    TempDir dir;
    struct Case {
        const char* source;
        const char* name;
        CarrierKind kind;
        std::uint8_t bits;
        std::int64_t samples;
    };
    // carrierSize is the number of carrying samples and the capacity is an eighth of it: 32 × 32 ×
    // 3 = 3072 samples give 384 bytes, 24000 give 3000, and the palette case reports 0.
    const Case cases[] = {
        {"pngsuite/basn2c16.png", "picture.bmp", CarrierKind::Png, 16, 32 * 32 * 3},
        {"pngsuite/basn6a08.png", "no-extension", CarrierKind::Png, 8, 32 * 32 * 3},
        {"pngsuite/s01n3p01.png", "tiny.png", CarrierKind::Png, 1, 0}, // palette: asks to convert
        {"../flac/stereo-24bit.flac", "sound.wav", CarrierKind::Flac, 24, 24000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        fs::copy_file(vectorPath(c.source), path, fs::copy_options::overwrite_existing);
        RecordingServices ui;
        JobState state;
        state.carrierPath = path;
        // The result is ignored because the palette picture is refused yet still reports its kind
        // and bits.
        identifyAndHandleCarrierFile(state, ui, false);
        EXPECT_EQ(state.carrierKind, c.kind);
        EXPECT_EQ(state.carrierBits, c.bits);
        EXPECT_EQ(state.carrierSize, c.samples);
        EXPECT_EQ(carrierCapacity(state), c.samples / 8);
    }
    // Named like one, but something else inside.
    writeFile(dir.file("fake.png"), std::string(200, 'x') + "\x01");
    writeFile(dir.file("fake.flac"), std::vector<std::uint8_t>(200, 0));
    // Each fake is refused with a single message that names the format its name claims.
    for (const auto& [name, message] : {std::pair{"fake.png", msg::kInvalidPngFile}, {"fake.flac", msg::kInvalidFlacFile}}) {
        RecordingServices ui;
        JobState state;
        state.carrierPath = dir.file(name);
        EXPECT_FALSE(identifyAndHandleCarrierFile(state, ui, false));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].id, message);
    }
}

// The new picture or sound is written beside the carrier and renamed over it: a link to the
// carrier stays a link to the same name, and the new file keeps the carrier's permissions.
TEST(EncodedCarriers, ARewrittenCarrierKeepsItsLinkAndPermissions)
{
    struct Case {
        const char* source;
        const char* name;
        mode_t mode;
    };
    const Case cases[] = {
        {"pngsuite/basn3p08.png", "palette.png", 0640}, // converted first, then hidden in
        {"../flac/stereo-16bit.flac", "sound.flac", 0604},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directory(dir.path() / "real");
        const std::string target = dir.file(std::string("real/") + c.name), link = dir.file(c.name);
        fs::copy_file(vectorPath(c.source), target);
        // The mode set here must come back on the rewritten file.
        ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
        fs::create_symlink(target, link);
        const std::string data = dir.file("note.bin");
        writeFile(data, mixedData(40, 5));
        // The old file is held open across the job so its inode stays in use and cannot be handed
        // to the new file, which keeps the inode comparison below meaningful.
        const HeldFile before(target);
        ASSERT_TRUE(before.isOpen());

        RecordingServices ui;
        ui.answers = {Answer::Yes};
        // The job is given the link's path, not the target's.
        JobState state = hideState(link, data, kPassword);
        ASSERT_TRUE(identifyAndHandleCarrierFile(state, ui, false));
        ASSERT_FALSE(carrierTooSmallFor(state));
        ASSERT_EQ(hideInBinaryCarrier(hideRequestFor(state), state.cipher, ui), JobResult::Done)
            << (ui.messages.empty() ? "" : ui.messages.back().text);
        EXPECT_TRUE(fs::is_symlink(link));
        struct stat after {};
        ASSERT_EQ(::stat(target.c_str(), &after), 0);
        EXPECT_NE(after.st_ino, before.inode()); // a new file took the old one's place
        // 07777 keeps the permission bits together with the setuid, setgid and sticky bits.
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        // The target's directory holds just the carrier and the top directory holds the link, the
        // data and the folder, so no temporary file is left in either.
        EXPECT_EQ(filesIn(dir.path() / "real"), std::vector<std::string>{c.name});
        EXPECT_EQ(filesIn(dir.path()), sorted({c.name, "note.bin", "real"}));

        RecordingServices back;
        // Unhiding through the same link proves that it reaches the new file.
        ASSERT_TRUE(unhide(link, dir.file("restored"), kPassword, back))
            << (back.messages.empty() ? "" : back.messages.back().text);
        EXPECT_EQ(readFile(dir.file("restored")), readFile(data));
    }
}

class FlacCarriers : public testing::TestWithParam<const char*> {};

TEST_P(FlacCarriers, CarryAndGiveBackChangingOnlyTheLowestBit)
{
    TempDir dir;
    const std::string carrier = dir.file(GetParam()), data = dir.file("letter.txt");
    fs::copy_file(flacFixture(GetParam()), carrier);
    writeFile(data, mixedData(1500, 11));
    std::vector<std::int32_t> before, after;
    // Reads every carrying sample, and a short read fails the test.
    const auto samplesOf = [](const std::string& path, std::vector<std::int32_t>& out) {
        FlacSampleReader reader;
        ASSERT_TRUE(reader.open(path)) << reader.error();
        out.resize(reader.geometry().carryingSamples());
        ASSERT_EQ(reader.read(out.data(), out.size()), out.size());
    };
    samplesOf(carrier, before);

    // The second round hides again in the carrier that the first round rewrote, yet it is compared
    // with the original samples, because each round may change only bit 0.
    for (const std::string& password : {std::string(kPassword), std::string()}) {
        SCOPED_TRACE(password.empty() ? "no password" : "password");
        RecordingServices ui;
        JobState state = hideState(carrier, data, password);
        ASSERT_TRUE(identifyAndHandleCarrierFile(state, ui, false));
        ASSERT_FALSE(carrierTooSmallFor(state));
        ASSERT_EQ(hideInBinaryCarrier(hideRequestFor(state), state.cipher, ui), JobResult::Done)
            << (ui.messages.empty() ? "" : ui.messages.back().text);
        // Progress must be reported and must end at 100.
        EXPECT_FALSE(ui.progress.empty());
        EXPECT_EQ(ui.progress.back(), 100);
        samplesOf(carrier, after);
        ASSERT_EQ(after.size(), before.size());
        std::size_t wrong = 0;
        for (std::size_t k = 0; k < before.size(); ++k)
            wrong += (before[k] | 1) == (after[k] | 1) ? 0 : 1;
        EXPECT_EQ(wrong, 0u);

        RecordingServices back;
        ASSERT_TRUE(unhide(carrier, dir.file("restored"), password, back))
            << (back.messages.empty() ? "" : back.messages.back().text);
        EXPECT_EQ(readFile(dir.file("restored")), readFile(data));
        fs::remove(dir.file("restored"));
        // No temporary file remains after the job.
        EXPECT_EQ(filesIn(dir.path()), sorted({"letter.txt", GetParam()}));
    }
    // The reference decoder's --test mode decodes the whole file, and an exit status of 0 means it
    // passed.
    if (std::system("flac --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "flac is not installed: the reference decoder's test was not run";
    EXPECT_EQ(std::system(("flac --silent --test '" + carrier + "'").c_str()), 0);
}

// The fixtures cover one and two channels, 8, 16 and 24 bits, and a tagged file.
INSTANTIATE_TEST_SUITE_P(Fixtures, FlacCarriers,
                         testing::Values("mono-16bit.flac", "stereo-16bit.flac", "mono-24bit.flac",
                                         "stereo-24bit.flac", "stereo-8bit.flac", "tagged-16bit.flac"));

TEST(EncodedCarriers, AFlacTooShortForTheFrameIsRefusedUntouched)
{
    TempDir dir;
    const std::string carrier = dir.file("short.flac"), data = dir.file("big.bin");
    fs::copy_file(flacFixture("mono-16bit.flac"), carrier);
    writeFile(data, mixedData(20000, 5)); // far more than 12000 samples can take
    const auto before = readFile(carrier);
    RecordingServices ui;
    JobState state = hideState(carrier, data, kPassword);
    ASSERT_TRUE(identifyAndHandleCarrierFile(state, ui, false));
    EXPECT_TRUE(carrierTooSmallFor(state));
    // The job on its own also refuses rather than write a frame that is cut off.
    EXPECT_EQ(hideInBinaryCarrier(hideRequestFor(state), state.cipher, ui), JobResult::Failed);
    ASSERT_FALSE(ui.messages.empty());
    // The refusal names the carrier ending before the frame, and the carrier is left byte for byte
    // as it was.
    EXPECT_EQ(ui.messages.back().id, msg::kCarrierEndsBeforeFrame);
    EXPECT_EQ(readFile(carrier), before);
    // The names are listed in sorted order, as filesIn returns them, so no temporary file remains.
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"big.bin", "short.flac"}));
}

} // namespace
