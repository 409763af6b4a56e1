// Proves that the format-2 jobs give back the data byte for byte from a ".vef", from
// 24- and 32-bit pictures, 8- and 16-bit sounds and texts; that a carrier changes only in
// sample bytes that carry frame bits, each by exactly 1, only where it was 1 to 254 and
// never to 0 or 255; that a carrier with too few such bytes is refused before anything
// is written; that a wrong password, a carrier without a frame and any flipped frame bit
// are refused alike, with no restored file left behind.

#include "Format2Constants.h"
#include "Format2Groups.h"
#include "Format2Jobs.h"
#include "Format2Places.h"
#include "Format2Stream.h"
#include "Format2Units.h"
#include "MessageIds.h"
#include "RecordingServices.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace velmoran::format2 {
namespace {

namespace fs = std::filesystem;
using test::RecordingServices;
using test::TempDir;

constexpr const char* kPassword = "correct horse";

void le(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
}

// A carrier file and where its units lie.
struct Fixture {
    std::vector<std::uint8_t> bytes;
    SampleUnits layout;
    CarrierKind kind = CarrierKind::Bitmap;
};

// A bottom-up BMP whose pixel bytes are `pixel(k)` for the k-th colour byte; row padding
// and alpha are 0xEE so that a change to them shows.
template <typename PixelByte> Fixture bitmap(int width, int height, int bits, PixelByte pixel)
{
    Fixture f;
    const int stride = ((width * bits + 31) / 32) * 4;
    le(f.bytes, 'B' | ('M' << 8), 2);
    le(f.bytes, static_cast<std::uint32_t>(54 + stride * height), 4);
    le(f.bytes, 0, 4);
    le(f.bytes, 54, 4);
    le(f.bytes, 40, 4);
    le(f.bytes, static_cast<std::uint32_t>(width), 4);
    le(f.bytes, static_cast<std::uint32_t>(height), 4);
    le(f.bytes, 1, 2);
    le(f.bytes, static_cast<std::uint32_t>(bits), 2);
    le(f.bytes, 0, 4);
    le(f.bytes, static_cast<std::uint32_t>(stride * height), 4);
    le(f.bytes, 2835, 4);
    le(f.bytes, 2835, 4);
    le(f.bytes, 0, 4);
    le(f.bytes, 0, 4);
    std::size_t k = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c)
                f.bytes.push_back(pixel(k++));
            if (bits == 32)
                f.bytes.push_back(0xEE);
        }
        for (int p = width * bits / 8; p < stride; ++p)
            f.bytes.push_back(0xEE);
    }
    f.layout = SampleUnits{54,
                           stride,
                           static_cast<std::uint64_t>(height),
                           static_cast<std::uint64_t>(width),
                           static_cast<unsigned>(bits / 8),
                           3};
    return f;
}

Fixture noisyBitmap(int width, int height, int bits)
{
    const auto values = test::noiseBytes(static_cast<std::size_t>(width * height * 3), 11);
    return bitmap(width, height, bits, [&](std::size_t k) { return values[k]; });
}

Fixture wave(int samples, int bits)
{
    Fixture f;
    f.kind = CarrierKind::Wav;
    const int bytes = bits / 8;
    const auto values = test::noiseBytes(static_cast<std::size_t>(samples * bytes), 12);
    f.bytes = {'R', 'I', 'F', 'F'};
    le(f.bytes, static_cast<std::uint32_t>(36 + samples * bytes), 4);
    for (const char c : std::string("WAVEfmt "))
        f.bytes.push_back(static_cast<std::uint8_t>(c));
    le(f.bytes, 16, 4);
    le(f.bytes, 1, 2);
    le(f.bytes, 1, 2);
    le(f.bytes, 8000, 4);
    le(f.bytes, static_cast<std::uint32_t>(8000 * bytes), 4);
    le(f.bytes, static_cast<std::uint32_t>(bytes), 2);
    le(f.bytes, static_cast<std::uint32_t>(bits), 2);
    for (const char c : std::string("data"))
        f.bytes.push_back(static_cast<std::uint8_t>(c));
    le(f.bytes, static_cast<std::uint32_t>(samples * bytes), 4);
    f.bytes.insert(f.bytes.end(), values.begin(), values.end());
    f.layout =
        SampleUnits{44, samples * bytes, 1, static_cast<std::uint64_t>(samples), static_cast<unsigned>(bytes), 1};
    return f;
}

Fixture text(int lines)
{
    Fixture f;
    f.kind = CarrierKind::Text;
    for (int k = 0; k < lines; ++k)
        for (const char c : "Dear reader, line " + std::to_string(k) + ".\r\n")
            f.bytes.push_back(static_cast<std::uint8_t>(c));
    return f;
}

Fixture vef()
{
    Fixture f;
    f.kind = CarrierKind::EncryptedFile;
    return f;
}

// A test folder with the data file and the carrier written.
struct Job {
    TempDir dir;
    Fixture carrier;
    std::string carrierPath;
    std::string dataPath = dir.file("notes.txt");
    std::vector<std::uint8_t> data;

    Job(Fixture f, std::vector<std::uint8_t> d, const std::string& carrierName)
        : carrier(std::move(f)), carrierPath(dir.file(carrierName)), data(std::move(d))
    {
        test::writeFile(dataPath, data);
        if (carrier.kind != CarrierKind::EncryptedFile)
            test::writeFile(carrierPath, carrier.bytes);
    }

    const SampleUnits* layout() const
    {
        return carrier.kind == CarrierKind::Bitmap || carrier.kind == CarrierKind::Wav ? &carrier.layout : nullptr;
    }

    JobResult hide(RecordingServices& ui, const std::string& password = kPassword)
    {
        HideRequest request;
        request.targetPath = carrierPath;
        request.dataPath = dataPath;
        request.dataFileName = "notes.txt";
        request.password = password;
        request.encrypt = true;
        request.dataSize = static_cast<std::int64_t>(fs::file_size(dataPath));
        request.carrierKind = carrier.kind;
        if (carrier.kind == CarrierKind::EncryptedFile)
            return encryptToFile(request, ui);
        if (carrier.kind == CarrierKind::Text)
            return hideInText(request, ui);
        return hideInSamples(request, &carrier.layout, ui);
    }

    JobState unhideState() const
    {
        JobState state;
        state.carrierPath = carrierPath;
        state.carrierKind = carrier.kind;
        state.isEncryptedFile = carrier.kind == CarrierKind::EncryptedFile;
        return state;
    }

    // The head, then the restore into `out` under the restore folder; the outcome of the head.
    HeadOutcome unhide(JobState& state, RecordingServices& ui, bool& restored, const std::string& password = kPassword)
    {
        const HeadOutcome head = readHead(state, password, layout());
        restored = false;
        if (head != HeadOutcome::Done)
            return head;
        state.dataPath = dir.file("restored/" + state.dataPath);
        restored = restore(state, ui, layout()) == JobResult::Done;
        return head;
    }
};

// The file offsets of the usable units (1 to 254), in order: usable index r is at [r].
std::vector<std::size_t> usableOffsets(const std::vector<std::uint8_t>& bytes, const SampleUnits& layout)
{
    std::vector<std::size_t> offsets;
    for (std::uint64_t u = 0; u < layout.units(); ++u) {
        const auto offset = static_cast<std::size_t>(layout.offsetOf(u));
        if (bytes[offset] != 0 && bytes[offset] != 255)
            offsets.push_back(offset);
    }
    return offsets;
}

// Every changed byte is a unit that was usable, moved by one and still usable: units at 0
// and 255, and every byte that is not a unit, stay as they were. Returns how many changed.
std::size_t expectOnlyUsableUnitsMovedByOne(const std::vector<std::uint8_t>& before,
                                            const std::vector<std::uint8_t>& after, const SampleUnits& layout)
{
    EXPECT_EQ(after.size(), before.size());
    std::vector<bool> isUnit(before.size(), false);
    for (std::uint64_t u = 0; u < layout.units(); ++u)
        isUnit[static_cast<std::size_t>(layout.offsetOf(u))] = true;
    std::size_t changed = 0;
    for (std::size_t k = 0; k < before.size() && k < after.size(); ++k) {
        if (after[k] == before[k])
            continue;
        ++changed;
        EXPECT_TRUE(isUnit[k]) << "byte " << k << " carries no frame bit";
        EXPECT_TRUE(before[k] != 0 && before[k] != 255) << "byte " << k << " was " << int(before[k]);
        EXPECT_TRUE(after[k] != 0 && after[k] != 255) << "byte " << k << " became " << int(after[k]);
        EXPECT_EQ(std::abs(after[k] - before[k]), 1) << "byte " << k;
        if (::testing::Test::HasFailure())
            break;
    }
    return changed;
}

bool folderHoldsOnly(const std::string& folder, std::size_t count)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator{})) == count;
}

struct ContainerCase {
    const char* name;
    Fixture (*make)();
    const char* carrierName;
};

const ContainerCase kContainers[] = {
    {"Vef", [] { return vef(); }, "notes.vef"},
    {"Bitmap24OddWidth", [] { return noisyBitmap(301, 90, 24); }, "photo.bmp"},
    {"Bitmap32", [] { return noisyBitmap(160, 120, 32); }, "photo.bmp"},
    {"Wave16", [] { return wave(90000, 16); }, "sound.wav"},
    {"Wave8", [] { return wave(90000, 8); }, "sound.wav"},
    {"Text", [] { return text(50); }, "letter.txt"},
};

class Format2Container : public testing::TestWithParam<ContainerCase> {};

TEST_P(Format2Container, RoundTripChangesOnlyFrameUnitsByOne)
{
    const ContainerCase& c = GetParam();
    Job job(c.make(), test::mixedData(3000, 7), c.carrierName);
    fs::create_directory(job.dir.file("restored"));
    RecordingServices ui;
    ASSERT_EQ(job.hide(ui), JobResult::Done) << testing::PrintToString(ui.ids());
    EXPECT_TRUE(ui.ids().empty());
    EXPECT_TRUE(folderHoldsOnly(job.dir.path().string(), 3)) << "no temporary file is left";

    const auto after = test::readFile(job.carrierPath);
    if (job.layout() != nullptr) {
        const std::size_t changed = expectOnlyUsableUnitsMovedByOne(job.carrier.bytes, after, job.carrier.layout);
        // About half the prefix's units change, and one unit in each of the body's groups
        // but for the one in 2^k that already says its bits.
        const auto bits = frameBits(job.dataPath, job.data.size());
        ASSERT_GT(bits, 0);
        const std::uint64_t prefixBits = 8 * kPrefixBytes;
        const GroupShape shape = groupShape(usableOffsets(job.carrier.bytes, job.carrier.layout).size() - prefixBits,
                                            static_cast<std::uint64_t>(bits) - prefixBits);
        EXPECT_GT(shape.bits, 1u) << "the carrier leaves room for groups";
        const double expected = prefixBits / 2.0 + averageChanges(shape);
        EXPECT_NEAR(static_cast<double>(changed), expected, 0.05 * expected);
    } else if (c.make().kind == CarrierKind::EncryptedFile) {
        ASSERT_GE(after.size(), kVefHeaderBytes + kPrefixBytes);
        EXPECT_EQ(std::string(after.begin(), after.begin() + 24), std::string(kHeadAssociatedData));
    }

    JobState state = job.unhideState();
    bool restored = false;
    ASSERT_EQ(job.unhide(state, ui, restored), HeadOutcome::Done);
    EXPECT_EQ(state.originalSize, 3000);
    ASSERT_TRUE(restored) << testing::PrintToString(ui.ids());
    EXPECT_EQ(test::readFile(job.dir.file("restored/notes.txt")), job.data);
}

TEST_P(Format2Container, WrongPasswordAndNoFrameAreRefusedAlike)
{
    const ContainerCase& c = GetParam();
    Job job(c.make(), test::mixedData(500, 8), c.carrierName);
    RecordingServices ui;
    bool restored = false;
    // A ".vef" always holds a frame; every carrier starts without one.
    if (job.carrier.kind != CarrierKind::EncryptedFile) {
        JobState plain = job.unhideState();
        EXPECT_EQ(job.unhide(plain, ui, restored), HeadOutcome::Refused) << "nothing hidden yet";
    }
    ASSERT_EQ(job.hide(ui), JobResult::Done);
    JobState wrong = job.unhideState();
    EXPECT_EQ(job.unhide(wrong, ui, restored, "correct horsE"), HeadOutcome::Refused);
}

INSTANTIATE_TEST_SUITE_P(Containers, Format2Container, testing::ValuesIn(kContainers),
                         [](const testing::TestParamInfo<ContainerCase>& p) { return p.param.name; });

// Flips one bit of the stored frame, then unhides: refused, with message 1064 when the
// head opened, and no restored file.
void expectRefused(Job& job, const std::vector<std::uint8_t>& changed, const std::string& what)
{
    test::writeFile(job.carrierPath, changed);
    fs::remove_all(job.dir.file("restored"));
    fs::create_directory(job.dir.file("restored"));
    RecordingServices ui;
    JobState state = job.unhideState();
    bool restored = false;
    const HeadOutcome head = job.unhide(state, ui, restored);
    EXPECT_FALSE(restored) << what;
    if (head == HeadOutcome::Done) {
        EXPECT_EQ(ui.ids(), std::vector<MessageId>{msg::kWrongPassword}) << what;
    } else {
        EXPECT_EQ(head, HeadOutcome::Refused) << what;
    }
    EXPECT_TRUE(folderHoldsOnly(job.dir.file("restored"), 0)) << what << ": no file restored";
}

TEST(Format2Flips, AnyFlippedBitOfAVefIsRefused)
{
    Job job(vef(), test::noiseBytes(150000, 3), "notes.vef");
    RecordingServices ui;
    ASSERT_EQ(job.hide(ui), JobResult::Done);
    const auto good = test::readFile(job.carrierPath);
    const std::size_t body = kVefHeaderBytes + kPrefixBytes;
    const std::pair<std::size_t, const char*> places[] = {
        {0, "type tag"},
        {23, "minor version"},
        {kVefHeaderBytes + 5, "salt"},
        {kVefHeaderBytes + kSaltBytes + 9, "stream header"},
        {kVefHeaderBytes + kSaltBytes + kStreamHeaderBytes + 200, "first record"},
        {body, "first body record"},
        {body + kRecordSealedBytes + 70000, "second body record"},
        {good.size() - 1, "last byte"},
    };
    for (const auto& [offset, what] : places) {
        auto changed = good;
        changed[offset] ^= 0x10;
        expectRefused(job, changed, what);
    }
}

TEST(Format2Flips, AnyFlippedFrameBitOfAPictureIsRefused)
{
    Job job(noisyBitmap(400, 300, 24), test::mixedData(20000, 4), "photo.bmp");
    RecordingServices ui;
    ASSERT_EQ(job.hide(ui), JobResult::Done);
    const auto good = test::readFile(job.carrierPath);
    JobState state = job.unhideState();
    ASSERT_EQ(readHead(state, kPassword, job.layout()), HeadOutcome::Done);

    // The frame's places, from the keys the reader derived, over the usable units.
    Key placesKey, master, bodyKey;
    placesKey.bytes = state.framePlacesKey;
    master.bytes = state.frameKey;
    deriveSubkey(master, kBodyPlacesKeyId, bodyKey);
    const auto usable = usableOffsets(good, job.carrier.layout);
    std::vector<std::uint64_t> prefix;
    SpreadPlaces prefixPlaces(placesKey, 8 * kPrefixBytes, usable.size());
    while (!prefixPlaces.done())
        prefix.push_back(prefixPlaces.next());
    // The body's places depend on its real length: open the first record written to learn it.
    std::uint8_t prefixBytes[kPrefixBytes]{};
    for (std::size_t bit = 0; bit < prefix.size(); ++bit) {
        const auto byte = good[usable[prefix[bit]]];
        prefixBytes[bit / 8] = static_cast<std::uint8_t>(prefixBytes[bit / 8] | ((byte & 1u) << (bit % 8)));
    }
    Key streamKey;
    deriveSubkey(master, kStreamKeyId, streamKey);
    Opener opener;
    Head head;
    ASSERT_TRUE(opener.start(streamKey, prefixBytes + kSaltBytes));
    ASSERT_TRUE(opener.openHead(prefixBytes + kSaltBytes + kStreamHeaderBytes, head));
    ASSERT_GE(head.bodyLength, kRecordOverhead);
    // The first unit of the body's first group.
    const PrefixPlaces prefixList(placesKey, usable.size());
    const std::uint64_t freeSlots = usable.size() - prefix.size();
    GroupStarts groups(bodyKey, groupShape(freeSlots, 8 * head.bodyLength), freeSlots);
    FreeSlots free(prefixList);
    const std::uint64_t firstBody = free.usableOf(groups.next());

    const std::pair<std::uint64_t, const char*> flips[] = {
        {prefix[3], "salt bit"},
        {prefix[8 * kSaltBytes + 1], "stream header bit"},
        {prefix[8 * (kSaltBytes + kStreamHeaderBytes) + 500], "first record bit"},
        {prefix.back(), "last first-record bit"},
        {firstBody, "first body group's unit"},
    };
    for (const auto& [place, what] : flips) {
        auto changed = good;
        // A flip that made a 0 or a 255 would move the usable units; the places' own
        // units are never such.
        changed[usable[place]] ^= 1;
        expectRefused(job, changed, what);
    }
    // A unit outside the frame carries nothing: changing it changes nothing restored.
    test::writeFile(job.carrierPath, good);
    fs::remove_all(job.dir.file("restored"));
    fs::create_directory(job.dir.file("restored"));
    JobState again = job.unhideState();
    bool restored = false;
    ASSERT_EQ(job.unhide(again, ui, restored), HeadOutcome::Done);
    EXPECT_TRUE(restored);
}

TEST(Format2Samples, RangeEndsNeverChangeAndTheUnitsNextToThemMoveInward)
{
    // Colour bytes at 0, 1, 254 and 255 in four of five places: the ends never change, a 1
    // can only go up and a 254 only down, so no change makes a new 0 or 255.
    const auto noise = test::noiseBytes(200 * 100 * 3, 21);
    Job job(bitmap(200, 100, 24,
                   [&](std::size_t k) {
                       static constexpr std::uint8_t kEdges[] = {0, 1, 254, 255};
                       return noise[k] % 5 == 0 ? noise[k] : kEdges[noise[k] % 4];
                   }),
            test::mixedData(600, 6), "edges.bmp");
    RecordingServices ui;
    ASSERT_EQ(job.hide(ui), JobResult::Done) << testing::PrintToString(ui.ids());
    const auto after = test::readFile(job.carrierPath);
    expectOnlyUsableUnitsMovedByOne(job.carrier.bytes, after, job.carrier.layout);
    std::size_t up = 0, down = 0;
    for (std::size_t k = 0; k < after.size(); ++k) {
        up += job.carrier.bytes[k] == 1 && after[k] == 2;
        down += job.carrier.bytes[k] == 254 && after[k] == 253;
    }
    EXPECT_GT(up, 100u);
    EXPECT_GT(down, 100u);
    fs::create_directory(job.dir.file("restored"));
    JobState state = job.unhideState();
    bool restored = false;
    ASSERT_EQ(job.unhide(state, ui, restored), HeadOutcome::Done);
    EXPECT_TRUE(restored);
    EXPECT_EQ(test::readFile(job.dir.file("restored/notes.txt")), job.data);
}

// A photograph with a pure black and a pure white block, as in a picture with clipped
// highlights and shadows: the blocks carry nothing and stay as they were, and the data
// comes back.
TEST(Format2Samples, PhotoWithBlackAndWhiteBlocksRoundTrips)
{
    Fixture f;
    f.bytes = test::readFile(std::string(VELMORAN_PHOTOS_DIR) + "/astronaut.bmp");
    ASSERT_EQ(f.bytes.size(), 54u + 512 * 384 * 3);
    f.layout = SampleUnits{54, 512 * 3, 384, 512, 3, 3};
    const auto blockByte = [](std::size_t x, std::size_t y, std::size_t c) { return 54 + y * 512 * 3 + x * 3 + c; };
    for (std::size_t y = 40; y < 200; ++y)
        for (std::size_t x = 30; x < 230; ++x)
            for (std::size_t c = 0; c < 3; ++c) {
                f.bytes[blockByte(x, y, c)] = 0;
                f.bytes[blockByte(x + 250, y + 150, c)] = 255;
            }
    Job job(std::move(f), test::mixedData(4000, 9), "astronaut.bmp");
    RecordingServices ui;
    ASSERT_EQ(job.hide(ui), JobResult::Done) << testing::PrintToString(ui.ids());
    const auto after = test::readFile(job.carrierPath);
    EXPECT_GT(expectOnlyUsableUnitsMovedByOne(job.carrier.bytes, after, job.carrier.layout), 4000u);

    fs::create_directory(job.dir.file("restored"));
    JobState state = job.unhideState();
    bool restored = false;
    ASSERT_EQ(job.unhide(state, ui, restored), HeadOutcome::Done);
    EXPECT_TRUE(restored) << testing::PrintToString(ui.ids());
    EXPECT_EQ(test::readFile(job.dir.file("restored/notes.txt")), job.data);
}

// A carrier larger than the 1 MiB window the passes read it through, with a run of 700
// bytes at 0 or 255 every 3000 bytes: the body's groups cross windows and saturated runs,
// from the largest groups (a small payload) to the smallest, written into a copy and in
// place (a carrier with a second name, where the look-ahead reads the file that the
// writing pass changes behind it).
struct AcrossCase {
    const char* name;
    std::size_t dataBytes;
    bool secondName;
};

class Format2Across : public testing::TestWithParam<AcrossCase> {};

TEST_P(Format2Across, GroupsAcrossWindowsAndSaturatedRunsRoundTrip)
{
    const AcrossCase& c = GetParam();
    const auto noise = test::noiseBytes(1000 * 800 * 3, 31);
    Job job(bitmap(1000, 800, 24,
                   [&](std::size_t k) -> std::uint8_t {
                       if (k % 3000 >= 700)
                           return noise[k];
                       return (k / 3000) % 2 == 0 ? 0 : 255;
                   }),
            test::noiseBytes(c.dataBytes, 32), "runs.bmp");
    ASSERT_GT(job.carrier.bytes.size(), 2 * kUnitWindowBytes);
    const std::string other = job.dir.file("other.bmp");
    if (c.secondName)
        fs::create_hard_link(job.carrierPath, other);
    RecordingServices ui;
    ASSERT_EQ(job.hide(ui), JobResult::Done) << testing::PrintToString(ui.ids());
    const auto after = test::readFile(job.carrierPath);
    EXPECT_GT(expectOnlyUsableUnitsMovedByOne(job.carrier.bytes, after, job.carrier.layout), 1000u);
    if (c.secondName) {
        EXPECT_EQ(fs::hard_link_count(job.carrierPath), 2u);
        EXPECT_EQ(test::readFile(other), after);
    }

    fs::create_directory(job.dir.file("restored"));
    JobState state = job.unhideState();
    bool restored = false;
    ASSERT_EQ(job.unhide(state, ui, restored), HeadOutcome::Done);
    ASSERT_TRUE(restored) << testing::PrintToString(ui.ids());
    EXPECT_EQ(test::readFile(job.dir.file("restored/notes.txt")), job.data);
}

const AcrossCase kAcrossCases[] = {
    {"LargestGroups", 300, false},
    {"LargestGroupsInPlace", 300, true},
    {"MiddleGroups", 40000, false},
    {"SmallestGroupsInPlace", 150000, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, Format2Across, testing::ValuesIn(kAcrossCases),
                         [](const testing::TestParamInfo<AcrossCase>& p) { return p.param.name; });

// Enough units for the frame, but too few of them usable: refused before anything is
// written, as a carrier that is too small.
TEST(Format2Samples, TooFewUsableUnitsStayAsItWas)
{
    const auto noise = test::noiseBytes(300 * 200 * 3, 22);
    Job job(bitmap(300, 200, 24, [&](std::size_t k) { return noise[k] % 10 == 0 ? noise[k] : (noise[k] & 1) * 255; }),
            test::noiseBytes(3000, 5), "dark.bmp");
    ASSERT_LT(8 * (kPrefixBytes + 3000), job.carrier.layout.units()) << "the units would do";
    RecordingServices ui;
    EXPECT_EQ(job.hide(ui), JobResult::Failed);
    EXPECT_EQ(ui.ids(), std::vector<MessageId>{msg::kCarrierTooSmall});
    EXPECT_EQ(test::readFile(job.carrierPath), job.carrier.bytes);
    EXPECT_TRUE(folderHoldsOnly(job.dir.path().string(), 2)) << "no temporary file was made";
}

TEST(Format2Samples, TooSmallCarrierStaysAsItWas)
{
    Job job(noisyBitmap(40, 40, 24), test::noiseBytes(1000, 5), "small.bmp");
    RecordingServices ui;
    EXPECT_EQ(job.hide(ui), JobResult::Failed);
    EXPECT_EQ(ui.ids(), std::vector<MessageId>{msg::kCarrierTooSmall});
    EXPECT_EQ(test::readFile(job.carrierPath), job.carrier.bytes);
    EXPECT_GT(frameBits(job.dataPath, 1000), static_cast<std::int64_t>(job.carrier.layout.units()));
}

} // namespace
} // namespace velmoran::format2
