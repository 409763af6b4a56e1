// Proves that format 2 hides in PNG pictures (8-bit RGB, RGBA and grey, 16-bit RGB) and
// FLAC sounds (8, 16 and 24 bits) and gives the data back byte for byte; that only the low
// bytes of colour and sound samples change, each by one, only where they were 1 to 254 and
// never to 0 or 255, while alpha samples and high bytes stay as they were; and that one
// flipped frame bit among the samples is refused with nothing restored.
#include "FlacCarrier.h"
#include "Format2Constants.h"
#include "Format2Groups.h"
#include "Format2Jobs.h"
#include "Format2Places.h"
#include "Format2Stream.h"
#include "Format2Usable.h"
#include "MessageIds.h"
#include "PngPixels.h"
#include "RecordingServices.h"
#include "SampleStream.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

namespace velmoran::format2 {
namespace {

namespace fs = std::filesystem;
using test::RecordingServices;

constexpr const char* kPassword = "correct horse";

// The FLAC fixtures lie in a flac folder beside the vectors folder named at build time.
std::string flacFixture(const std::string& name)
{
    return std::string(VELMORAN_VECTORS_DIR) + "/../flac/" + name;
}

// A photograph-like picture with clipped shadows and highlights (samples at 0 and 255) and
// noisy alpha.
void writePicture(const std::string& path, std::uint32_t width, std::uint32_t height, std::uint8_t colourType,
                  std::uint8_t depth)
{
    // Truecolour with alpha has 4 channels and truecolour has 3; anything else, grey here, has 1.
    const std::size_t channels = colourType == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ? 4
                                 : colourType == SPNG_COLOR_TYPE_TRUECOLOR     ? 3
                                                                               : 1;
    // Seeded from depth and colour type, so each case draws the same picture on every run.
    std::mt19937 random(depth * 31u + colourType);
    std::vector<std::uint8_t> pixels;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            for (std::size_t c = 0; c < channels; ++c) {
                // A ramp of 0 to 299 shifted down by 20, plus noise 0 to 8, spans -20 to 287
                // before clamping. Both ends therefore clip, giving runs of 0 and 255. For
                // example, x = 0, y = 0, c = 0 with noise 3 gives -17, which clamps to 0.
                const int level =
                    static_cast<int>((x * 3 + y * 5 + c * 40) % 300) - 20 + static_cast<int>(random() % 9);
                const auto value = static_cast<std::uint8_t>(std::clamp(level, 0, 255));
                // For 16 bits the ramp value is the high byte. The low byte is random, but one in
                // five low bytes is forced to 0 or 255, so low bytes also reach the ends.
                if (depth == 16) {
                    pixels.push_back(value);
                    pixels.push_back(static_cast<std::uint8_t>(random() % 5 == 0 ? (random() % 2) * 255 : random()));
                } else {
                    // Channel 3 exists only with alpha and is pure noise there.
                    pixels.push_back(c == 3 ? static_cast<std::uint8_t>(random()) : value);
                }
            }
    spng_ihdr ihdr{};
    ihdr.width = width;
    ihdr.height = height;
    ihdr.bit_depth = depth;
    ihdr.color_type = colourType;
    ASSERT_TRUE(test::encodePng(path, ihdr, pixels));
}

struct EncodedCase {
    const char* name;
    CarrierKind kind;
    void (*make)(const std::string& path);
};

// PNG cases draw a fresh picture; FLAC cases copy a fixture.
const EncodedCase kCases[] = {
    {"PngRgb8", CarrierKind::Png,
     [](const std::string& p) { writePicture(p, 300, 200, SPNG_COLOR_TYPE_TRUECOLOR, 8); }},
    {"PngRgba8", CarrierKind::Png,
     [](const std::string& p) { writePicture(p, 300, 200, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 8); }},
    {"PngGrey8", CarrierKind::Png,
     [](const std::string& p) { writePicture(p, 500, 400, SPNG_COLOR_TYPE_GRAYSCALE, 8); }},
    {"PngRgb16", CarrierKind::Png,
     [](const std::string& p) { writePicture(p, 200, 150, SPNG_COLOR_TYPE_TRUECOLOR, 16); }},
    {"Flac16", CarrierKind::Flac, [](const std::string& p) { fs::copy_file(flacFixture("stereo-16bit.flac"), p); }},
    {"Flac24", CarrierKind::Flac, [](const std::string& p) { fs::copy_file(flacFixture("stereo-24bit.flac"), p); }},
    {"Flac8", CarrierKind::Flac, [](const std::string& p) { fs::copy_file(flacFixture("stereo-8bit.flac"), p); }},
};

// The samples as decoded, each with whether its low byte is a unit; decoded by the library
// directly for a picture.
struct Samples {
    std::vector<std::int32_t> values;
    // Parallel to values: false only for PNG alpha samples.
    std::vector<bool> isUnit;
    // Set for 8-bit FLAC, whose samples lowByteOf reads as signed.
    bool signed8 = false;

    std::uint8_t lowByte(std::size_t k) const { return lowByteOf(values[k], signed8); }
    // The units in order, for the usable indices.
    std::vector<std::size_t> usableSamples() const
    {
        // The position in this list is the usable index, and the value is the sample index.
        std::vector<std::size_t> usable;
        for (std::size_t k = 0; k < values.size(); ++k)
            if (isUnit[k] && isUsable(lowByte(k)))
                usable.push_back(k);
        return usable;
    }
};

Samples samplesOf(const std::string& path, CarrierKind kind)
{
    Samples s;
    if (kind == CarrierKind::Png) {
        const test::PngPixels png = test::decodePng(path);
        const std::uint8_t type = png.ihdr.color_type;
        const std::size_t channels = type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ? 4
                                     : type == SPNG_COLOR_TYPE_TRUECOLOR     ? 3
                                                                             : 1;
        // One or two bytes per sample; 16-bit samples are assembled high byte first, as the
        // decoded pixels hold them.
        const std::size_t bytes = png.ihdr.bit_depth / 8;
        for (std::size_t at = 0, k = 0; at + bytes <= png.pixels.size(); at += bytes, ++k) {
            s.values.push_back(bytes == 1 ? png.pixels[at] : (png.pixels[at] << 8) | png.pixels[at + 1]);
            // Channel index 3 occurs only with four channels, so alpha is never a unit.
            s.isUnit.push_back(k % channels != 3);
        }
        return s;
    }
    FlacSampleReader reader;
    EXPECT_TRUE(reader.open(path)) << reader.error();
    // Sized for every carrying sample, then shrunk to the count read actually returned.
    s.values.resize(reader.geometry().carryingSamples());
    s.values.resize(reader.read(s.values.data(), s.values.size()));
    s.isUnit.assign(s.values.size(), true);
    s.signed8 = reader.geometry().bitsPerSample == 8;
    return s;
}

// Member order matters: dir is built first, because path and dataPath are taken from it and data
// is filled before the constructor writes it out.
struct Carrier {
    test::TempDir dir;
    EncodedCase c;
    std::string path = dir.file("carrier");
    std::string dataPath = dir.file("notes.txt");
    std::vector<std::uint8_t> data = test::mixedData(1500, 4);

    explicit Carrier(const EncodedCase& which) : c(which)
    {
        c.make(path);
        test::writeFile(dataPath, data);
        // The restore folder must exist before unhide writes into it, and the refusal test expects
        // it to stay empty.
        fs::create_directory(dir.file("restored"));
    }

    JobResult hide(RecordingServices& ui)
    {
        HideRequest request;
        request.targetPath = path;
        request.dataPath = dataPath;
        request.dataFileName = "notes.txt";
        request.password = kPassword;
        request.encrypt = true;
        request.dataSize = static_cast<std::int64_t>(data.size());
        request.carrierKind = c.kind;
        // No SampleUnits layout is passed for these kinds.
        return hideInSamples(request, nullptr, ui);
    }

    JobState unhideState() const
    {
        JobState state;
        state.carrierPath = path;
        state.carrierKind = c.kind;
        return state;
    }

    // The head, then the restore under the restore folder.
    HeadOutcome unhide(JobState& state, RecordingServices& ui, bool& restored)
    {
        // A finished head leaves the recorded file name in state.dataPath, which is then placed
        // under the restore folder.
        const HeadOutcome head = readHead(state, kPassword, nullptr);
        restored = false;
        if (head == HeadOutcome::Done) {
            state.dataPath = dir.file("restored/" + state.dataPath);
            restored = restore(state, ui, nullptr) == JobResult::Done;
        }
        return head;
    }
};

class Format2Encoded : public testing::TestWithParam<EncodedCase> {};

TEST_P(Format2Encoded, RoundTripChangesOnlyUsableLowBytesByOne)
{
    Carrier carrier(GetParam());
    const Samples before = samplesOf(carrier.path, carrier.c.kind);
    RecordingServices ui;
    ASSERT_EQ(carrier.hide(ui), JobResult::Done) << testing::PrintToString(ui.ids());
    // A successful hide must also post no messages.
    EXPECT_TRUE(ui.ids().empty()) << testing::PrintToString(ui.ids());

    const Samples after = samplesOf(carrier.path, carrier.c.kind);
    ASSERT_EQ(after.values.size(), before.values.size());
    std::size_t changed = 0;
    for (std::size_t k = 0; k < before.values.size(); ++k) {
        if (after.values[k] == before.values[k])
            continue;
        ++changed;
        // Each changed sample must be a unit, move by exactly one, and have a usable low byte both
        // before and after.
        ASSERT_TRUE(before.isUnit[k]) << "sample " << k << " is alpha";
        ASSERT_EQ(std::abs(after.values[k] - before.values[k]), 1) << "sample " << k;
        ASSERT_TRUE(isUsable(before.lowByte(k))) << "sample " << k << " had low byte " << int(before.lowByte(k));
        ASSERT_TRUE(isUsable(after.lowByte(k))) << "sample " << k << " got low byte " << int(after.lowByte(k));
    }
    // About half the prefix's units change, and one unit in each of the body's groups but
    // for the one in 2^k that already says its bits.
    const std::int64_t frame = frameBits(carrier.dataPath, carrier.data.size());
    ASSERT_GT(frame, 0);
    const std::uint64_t prefixBits = 8 * kPrefixBytes;
    // The groups are shaped over the usable units left after the prefix, for the frame bits left
    // after the prefix, as the writer shapes them.
    const GroupShape shape =
        groupShape(before.usableSamples().size() - prefixBits, static_cast<std::uint64_t>(frame) - prefixBits);
    const double expected = prefixBits / 2.0 + averageChanges(shape);
    // Allows 6% either side of the expected count, since the changes are random.
    EXPECT_NEAR(static_cast<double>(changed), expected, 0.06 * expected) << "groups of " << shape.units;

    JobState state = carrier.unhideState();
    bool restored = false;
    ASSERT_EQ(carrier.unhide(state, ui, restored), HeadOutcome::Done);
    ASSERT_TRUE(restored) << testing::PrintToString(ui.ids());
    EXPECT_EQ(test::readFile(carrier.dir.file("restored/notes.txt")), carrier.data);
}

// Flips the lowest bit of one unit, counted over all units in carrying order, by decoding
// and encoding the carrier again.
class FlipOne : public LowByteEditor {
public:
    explicit FlipOne(std::uint64_t unit) : unit_(unit) {}
    // Called with consecutive runs of low bytes. seen_ counts the units already passed, so only
    // the run holding unit_ is touched. For unit 1000 in runs of 512, the second run (512 to 1023)
    // flips its byte 488.
    void edit(std::uint8_t* lowBytes, std::size_t count) override
    {
        if (unit_ >= seen_ && unit_ < seen_ + count)
            lowBytes[unit_ - seen_] ^= 1;
        seen_ += count;
    }

private:
    std::uint64_t unit_;
    std::uint64_t seen_ = 0;
};

void flipUnit(const std::string& path, CarrierKind kind, std::uint64_t unit)
{
    // The rewrite goes to a side file, which is renamed over the carrier only after finish
    // succeeds.
    const std::string flipped = path + ".flipped";
    {
        std::FILE* out = std::fopen(flipped.c_str(), "w+b");
        ASSERT_NE(out, nullptr);
        auto rewriter = newSampleRewriter(kind);
        ASSERT_TRUE(rewriter->open(path, out)) << rewriter->error();
        FlipOne flip(unit);
        while (!rewriter->atEnd())
            ASSERT_TRUE(rewriter->rewriteNextLowBytes(flip)) << rewriter->error();
        ASSERT_TRUE(rewriter->finish()) << rewriter->error();
        ASSERT_EQ(std::fclose(out), 0);
    }
    fs::rename(flipped, path);
}

TEST_P(Format2Encoded, AFlippedFrameBitIsRefusedWithNothingRestored)
{
    Carrier carrier(GetParam());
    RecordingServices ui;
    ASSERT_EQ(carrier.hide(ui), JobResult::Done) << testing::PrintToString(ui.ids());
    const auto good = test::readFile(carrier.path);
    JobState state = carrier.unhideState();
    // Reading the head yields the frame's places key and frame key, which are needed to find where
    // the frame bits lie.
    ASSERT_EQ(readHead(state, kPassword, nullptr), HeadOutcome::Done);

    // The frame's places over the usable units, with the keys the reader derived.
    const Samples samples = samplesOf(carrier.path, carrier.c.kind);
    const std::vector<std::size_t> usable = samples.usableSamples();
    // FlipOne counts over all units, usable or not, so each sample maps to its index among units,
    // skipping alpha.
    std::vector<std::uint64_t> unitOf(samples.values.size()); // sample -> unit index
    for (std::size_t k = 0, unit = 0; k < samples.values.size(); ++k)
        if (samples.isUnit[k])
            unitOf[k] = unit++;
    Key placesKey, master, bodyKey, streamKey;
    placesKey.bytes = state.framePlacesKey;
    master.bytes = state.frameKey;
    deriveSubkey(master, kBodyPlacesKeyId, bodyKey);
    deriveSubkey(master, kStreamKeyId, streamKey);
    SpreadPlaces prefixPlaces(placesKey, 8 * kPrefixBytes, usable.size());
    std::vector<std::uint64_t> prefix;
    std::uint8_t prefixBytes[kPrefixBytes]{};
    while (!prefixPlaces.done()) {
        const std::uint64_t place = prefixPlaces.next();
        const std::size_t bit = prefix.size();
        // Rebuilds the prefix from the lowest bit of each place's low byte, least significant bit
        // first within each byte.
        prefixBytes[bit / 8] =
            static_cast<std::uint8_t>(prefixBytes[bit / 8] | ((samples.lowByte(usable[place]) & 1u) << (bit % 8)));
        prefix.push_back(place);
    }
    Opener opener;
    Head head;
    // The stream starts after the salt; opening the head that follows the stream header gives the
    // body length needed to shape the groups.
    ASSERT_TRUE(opener.start(streamKey, prefixBytes + kSaltBytes));
    ASSERT_TRUE(opener.openHead(prefixBytes + kSaltBytes + kStreamHeaderBytes, head));
    const PrefixPlaces prefixList(placesKey, usable.size());
    const std::uint64_t freeSlots = usable.size() - prefix.size();
    const GroupShape shape = groupShape(freeSlots, 8 * head.bodyLength);
    GroupStarts groups(bodyKey, shape, freeSlots);
    FreeSlots free(prefixList);
    // The units of the body's groups, the first group's first.
    std::uint64_t groupStart = groups.next(), inGroup = 0;
    // Walks the units of the current group, then jumps to the next group's start. free.usableOf
    // turns a free slot into a usable index.
    const auto nextBodyUnit = [&] {
        if (inGroup == shape.units) {
            groupStart = groups.next();
            inGroup = 0;
        }
        return free.usableOf(groupStart + inGroup++);
    };

    // A place whose unit stays usable when its lowest bit flips (not 1 or 254), so that
    // nothing but that one frame bit changes.
    const auto flippable = [&](auto next) {
        for (;;) {
            const std::size_t sample = usable[next()];
            const std::uint8_t low = samples.lowByte(sample);
            if (low != 1 && low != 254)
                return unitOf[sample];
        }
    };
    // Starts 40 bits past the salt and stream header, inside the first record.
    std::size_t prefixAt = 8 * (kSaltBytes + kStreamHeaderBytes) + 40;
    const std::pair<std::uint64_t, const char*> flips[] = {
        {flippable([&] { return prefix[prefixAt++]; }), "first record bit"},
        {flippable(nextBodyUnit), "body group's unit"},
    };
    for (const auto& [unit, what] : flips) {
        // Restores the hidden carrier before each flip, so that only one flip is ever present.
        test::writeFile(carrier.path, good);
        flipUnit(carrier.path, carrier.c.kind, unit);
        const Samples now = samplesOf(carrier.path, carrier.c.kind);
        ASSERT_EQ(now.values.size(), samples.values.size());
        std::size_t differ = 0;
        for (std::size_t k = 0; k < now.values.size(); ++k)
            differ += now.values[k] != samples.values[k];
        // The rewrite must change exactly one sample, so the refusal can come from nothing else.
        ASSERT_EQ(differ, 1u) << what << ": one sample changed";
        RecordingServices back;
        JobState again = carrier.unhideState();
        bool restored = false;
        const HeadOutcome outcome = carrier.unhide(again, back, restored);
        EXPECT_FALSE(restored) << what;
        // Refusal may come at the head, or, when the head still opens, as a single wrong-password
        // message from the restore.
        if (outcome == HeadOutcome::Done)
            EXPECT_EQ(back.ids(), std::vector<MessageId>{msg::kWrongPassword}) << what;
        else
            EXPECT_EQ(outcome, HeadOutcome::Refused) << what;
        EXPECT_TRUE(fs::is_empty(carrier.dir.file("restored"))) << what << ": nothing restored";
    }
}

// Each instance is named after its case, so a failure names the carrier.
INSTANTIATE_TEST_SUITE_P(Carriers, Format2Encoded, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<EncodedCase>& p) { return p.param.name; });

} // namespace
} // namespace velmoran::format2
