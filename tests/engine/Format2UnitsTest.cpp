// Proves that format 2 finds a carrier's units and its usable units as the format says:
// the cursor maps usable indices to the same units as a plain count from the start would,
// whatever the saturated units and however the units come in batches; the body's groups
// read the same bits as a plain model; the count of usable
// units is right at every length; and the windows over a carrier file hand out exactly
// its units in file order, write back changes to a copy or in place, and leave every
// other byte as it was.

#include "Format2Units.h"
#include "Format2Groups.h"
#include "Format2Usable.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace velmoran::format2 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes the wanted usable indices in batches of `batchSize` and notes where their units
// lie, as they are handed over.
struct NotedPlaces {
    std::vector<std::uint64_t> wanted;
    std::vector<const std::uint8_t*> found;
    std::size_t batchSize;
    std::size_t drawn = 0;
    PlaceBuffer<const std::uint8_t> buffer{batchSize};

    explicit NotedPlaces(std::size_t size) : batchSize(size) {}
    void draw()
    {
        const std::size_t count = std::min(batchSize, wanted.size() - drawn);
        std::copy_n(wanted.begin() + static_cast<long>(drawn), count, buffer.wanted());
        drawn += count;
        buffer.start(count);
    }
    PlaceBatch<const std::uint8_t>& batch() { return buffer.batch(); }
    void refill()
    {
        handleFound();
        draw();
    }
    void handleFound()
    {
        buffer.takeFound([&](std::size_t, const std::uint8_t& unit) { found.push_back(&unit); });
    }
};

enum class Saturation { None, Scattered, Clustered, WholeStretches, Mostly };

struct CursorCase {
    const char* name;
    Saturation saturation;
    std::size_t gap;        // mean distance between wanted usable indices
    std::size_t batch;      // units per batch handed to the cursor
    std::size_t placeBatch; // wanted indices per batch of places
};

Bytes unitsWith(Saturation saturation, std::size_t count, std::uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes units(count);
    for (auto& unit : units)
        unit = static_cast<std::uint8_t>(1 + random() % 254);
    const auto saturate = [&](std::size_t at) { units[at] = random() % 2 ? 0 : 255; };
    switch (saturation) {
    case Saturation::None:
        break;
    case Saturation::Scattered:
        for (std::size_t k = 0; k < count / 100; ++k)
            saturate(random() % count);
        break;
    case Saturation::Clustered:
        for (std::size_t block = 0; block < 40; ++block) {
            const std::size_t start = random() % count;
            for (std::size_t k = start; k < std::min(count, start + 1 + random() % 3000); ++k)
                saturate(k);
        }
        break;
    case Saturation::WholeStretches:
        // More than a whole stretch of the cursor without a usable unit, and the first
        // and last units saturated.
        for (std::size_t k = 70000; k < 150000; ++k)
            saturate(k);
        saturate(0);
        saturate(count - 1);
        break;
    case Saturation::Mostly:
        for (std::size_t k = 0; k < count; ++k)
            if (random() % 10 != 0)
                saturate(k);
        break;
    }
    return units;
}

class UsableCursorTest : public testing::TestWithParam<CursorCase> {};

TEST_P(UsableCursorTest, FindsTheUnitsAPlainCountFinds)
{
    const CursorCase& c = GetParam();
    Bytes units = unitsWith(c.saturation, 200000, 3);
    std::vector<std::size_t> usable;
    for (std::size_t k = 0; k < units.size(); ++k)
        if (units[k] != 0 && units[k] != 255)
            usable.push_back(k);
    ASSERT_EQ(countUsable(units.data(), units.size()), usable.size());

    NotedPlaces places(c.placeBatch);
    std::mt19937 random(5);
    for (std::uint64_t r = random() % c.gap; r < usable.size(); r += 1 + random() % (2 * c.gap))
        places.wanted.push_back(r);
    places.wanted.push_back(usable.size() - 1); // the last usable unit
    places.wanted.erase(std::unique(places.wanted.begin(), places.wanted.end()), places.wanted.end());
    places.draw();

    UsableCursor cursor;
    for (std::size_t at = 0; at < units.size(); at += c.batch)
        cursor.pass(units.data() + at, std::min(c.batch, units.size() - at), places);
    EXPECT_EQ(cursor.passed(), usable.size());
    ASSERT_EQ(places.found.size(), places.wanted.size());
    for (std::size_t k = 0; k < places.wanted.size(); ++k)
        ASSERT_EQ(places.found[k], units.data() + usable[places.wanted[k]])
            << "place " << k << ", usable index " << places.wanted[k];
}

const CursorCase kCursorCases[] = {
    {"DenseWithoutSaturation", Saturation::None, 4, 12000, 4096},
    {"DenseScattered", Saturation::Scattered, 8, 12000, 4096},
    {"DenseScatteredOddBatches", Saturation::Scattered, 3, 63, 7},
    {"DenseClusteredBatchesOfABlock", Saturation::Clustered, 8, 64, 1},
    {"DenseClusteredOneUnitBatches", Saturation::Clustered, 2, 1, 4096},
    {"SparseClustered", Saturation::Clustered, 3000, 70000, 2},
    {"WholeStretchesSaturated", Saturation::WholeStretches, 6, 200000, 100000},
    {"WholeStretchesSaturatedSparse", Saturation::WholeStretches, 20000, 65, 3},
    {"MostlySaturated", Saturation::Mostly, 2, 4096, 4096},
};

INSTANTIATE_TEST_SUITE_P(Cases, UsableCursorTest, testing::ValuesIn(kCursorCases),
                         [](const testing::TestParamInfo<CursorCase>& p) { return p.param.name; });

// A group scanner reads the same bits as a plain model that lists the usable units, takes
// away the prefix's places and reads each group's units one by one, and says where each
// group's units and each prefix place lie, whatever the saturated units and however the
// units come in batches.
struct GroupCase {
    const char* name;
    Saturation saturation;
    std::uint64_t bodyBits;
    std::size_t batch;
};

class GroupScannerTest : public testing::TestWithParam<GroupCase> {};

// What a scanner hands over: each group's bits and units, each prefix place's unit.
struct ScannedFrame {
    std::uint64_t unitsPerGroup = 0;
    std::vector<std::uint32_t> says;
    std::vector<std::vector<std::uint64_t>> groups;
    std::vector<std::uint64_t> prefixUnits;

    void group(std::uint32_t bits, const GroupUnits& units)
    {
        says.push_back(bits);
        std::vector<std::uint64_t> at;
        for (std::uint64_t j = 1; j <= unitsPerGroup; ++j)
            at.push_back(units.at(j));
        groups.push_back(at);
    }
    void prefix(std::uint64_t unit) { prefixUnits.push_back(unit); }
};

TEST_P(GroupScannerTest, ReadsWhatAPlainModelReads)
{
    const GroupCase& c = GetParam();
    const Bytes units = unitsWith(c.saturation, 200000, 7);
    std::vector<std::uint64_t> usable;
    for (std::size_t k = 0; k < units.size(); ++k)
        if (units[k] != 0 && units[k] != 255)
            usable.push_back(k);
    Key prefixKey, bodyKey;
    prefixKey.bytes.fill(3);
    bodyKey.bytes.fill(4);
    const PrefixPlaces prefix(prefixKey, usable.size());
    std::vector<bool> isPrefix(usable.size(), false);
    ScannedFrame expected;
    for (const std::uint64_t place : prefix.places) {
        isPrefix[place] = true;
        expected.prefixUnits.push_back(usable[place]);
    }
    std::vector<std::uint64_t> free; // free slot -> unit
    for (std::uint64_t r = 0; r < usable.size(); ++r)
        if (!isPrefix[r])
            free.push_back(usable[r]);

    const GroupShape shape = groupShape(free.size(), c.bodyBits);
    GroupStarts starts(bodyKey, shape, free.size());
    while (!starts.done()) {
        const std::uint64_t start = starts.next();
        std::uint32_t says = 0;
        std::vector<std::uint64_t> at;
        for (std::uint64_t j = 1; j <= shape.units; ++j) {
            at.push_back(free[start + j - 1]);
            if (units[at.back()] & 1u)
                says ^= static_cast<std::uint32_t>(j);
        }
        expected.says.push_back(says);
        expected.groups.push_back(at);
    }

    GroupScanner scanner(prefix, bodyKey, usable.size(), c.bodyBits);
    ScannedFrame read;
    read.unitsPerGroup = shape.units;
    for (std::size_t at = 0; at < units.size() && !scanner.done(); at += c.batch)
        scanner.pass(units.data() + at, std::min(c.batch, units.size() - at), read);
    EXPECT_TRUE(scanner.done());
    EXPECT_EQ(scanner.shape().bits, shape.bits);
    EXPECT_EQ(read.prefixUnits, expected.prefixUnits);
    ASSERT_EQ(read.says.size(), expected.says.size());
    for (std::size_t g = 0; g < read.says.size(); ++g) {
        ASSERT_EQ(read.says[g], expected.says[g]) << "group " << g << " of " << shape.units << " units";
        ASSERT_EQ(read.groups[g], expected.groups[g]) << "group " << g << " of " << shape.units << " units";
    }
}

const GroupCase kGroupCases[] = {
    {"OneUnitPerBit", Saturation::Scattered, 150000, 12000},
    {"SevenUnitsPerThreeBits", Saturation::None, 60000, 65536},
    {"LargeGroupsScattered", Saturation::Scattered, 20000, 4096},
    {"LargeGroupsClusteredOddBatches", Saturation::Clustered, 15000, 999},
    {"LargestGroupsAcrossSaturatedStretches", Saturation::WholeStretches, 900, 200000},
    {"LargestGroupsOneUnitBatches", Saturation::Clustered, 1000, 1},
    {"MostlySaturated", Saturation::Mostly, 4000, 4096},
};

INSTANTIATE_TEST_SUITE_P(Cases, GroupScannerTest, testing::ValuesIn(kGroupCases),
                         [](const testing::TestParamInfo<GroupCase>& p) { return p.param.name; });

TEST(CountUsable, EveryLengthAndAlignment)
{
    const Bytes units = unitsWith(Saturation::Mostly, 700, 9);
    for (std::size_t start = 0; start < 9; ++start)
        for (std::size_t length = 0; start + length <= 300; ++length)
            ASSERT_EQ(countUsable(units.data() + start, length),
                      static_cast<std::uint64_t>(std::count_if(units.begin() + static_cast<long>(start),
                                                               units.begin() + static_cast<long>(start + length),
                                                               [](std::uint8_t u) { return u != 0 && u != 255; })))
                << start << "+" << length;
}

struct WindowCase {
    const char* name;
    SampleUnits layout;  // start, run stride, runs, groups per run, group bytes, units per group
    std::size_t trailer; // bytes after the last run
};

// Large enough that windows of 1 MiB end inside runs.
const WindowCase kWindowCases[] = {
    {"Picture24PaddedRows", {54, 1504, 900, 501, 3, 3}, 0},  {"Picture32SkipsAlpha", {138, 2004, 700, 501, 4, 3}, 0},
    {"Sound16LowBytes", {44, 1300000, 1, 650000, 2, 1}, 30}, {"Sound24LowBytes", {44, 1500000, 1, 500000, 3, 1}, 0},
    {"Sound8AllBytes", {26, 1200000, 1, 1200000, 1, 1}, 5},
};

class UnitWindowsTest : public testing::TestWithParam<WindowCase> {};

Bytes carrierFor(const WindowCase& c)
{
    const SampleUnits& l = c.layout;
    const std::size_t size = static_cast<std::size_t>(l.start) + static_cast<std::size_t>(l.runStride) * l.runs -
                             (static_cast<std::size_t>(l.runStride) - l.groupsPerRun * l.groupBytes) + c.trailer;
    return test::noiseBytes(size, 17);
}

// Units that the pass below changes: the usable ones with an even offset, each by one.
Bytes changedAsExpected(const Bytes& carrier, const SampleUnits& layout)
{
    Bytes expected = carrier;
    for (std::uint64_t u = 0; u < layout.units(); ++u) {
        auto& byte = expected[static_cast<std::size_t>(layout.offsetOf(u))];
        if (byte != 0 && byte != 255 && u % 2 == 0)
            byte = static_cast<std::uint8_t>(byte == 254 ? 253 : byte + 1);
    }
    return expected;
}

// Passes over the windows, checking that they hand out the units in file order, and
// changes every other unit as changedAsExpected does.
void passChanging(UnitWindows& windows, const Bytes& carrier, const SampleUnits& layout)
{
    std::uint64_t unit = 0;
    std::uint8_t* batch = nullptr;
    std::size_t count = 0;
    while (windows.next(batch, count)) {
        for (std::size_t k = 0; k < count; ++k, ++unit) {
            ASSERT_LT(unit, layout.units());
            ASSERT_EQ(batch[k], carrier[static_cast<std::size_t>(layout.offsetOf(unit))]) << "unit " << unit;
            if (batch[k] != 0 && batch[k] != 255 && unit % 2 == 0)
                batch[k] = static_cast<std::uint8_t>(batch[k] == 254 ? 253 : batch[k] + 1);
        }
    }
    EXPECT_FALSE(windows.readFailed()) << windows.readError();
    EXPECT_EQ(unit, layout.units());
    EXPECT_TRUE(windows.finish());
}

TEST_P(UnitWindowsTest, ReadHandsOutEveryUnitInOrder)
{
    const WindowCase& c = GetParam();
    test::TempDir dir;
    const Bytes carrier = carrierFor(c);
    test::writeFile(dir.file("carrier"), carrier);
    std::string why;
    const auto source = openUnits(dir.file("carrier"), CarrierKind::Bitmap, &c.layout, why);
    ASSERT_TRUE(source) << why;
    Bytes seen;
    const std::uint8_t* batch = nullptr;
    std::size_t count = 0;
    while (source->next(batch, count))
        seen.insert(seen.end(), batch, batch + count);
    EXPECT_FALSE(source->failed()) << source->error();
    Bytes expected;
    for (std::uint64_t u = 0; u < c.layout.units(); ++u)
        expected.push_back(carrier[static_cast<std::size_t>(c.layout.offsetOf(u))]);
    EXPECT_EQ(seen, expected);

    UnitCount units;
    ASSERT_TRUE(countUnits(dir.file("carrier"), CarrierKind::Bitmap, &c.layout, units));
    EXPECT_EQ(units.units, c.layout.units());
    EXPECT_EQ(units.usable, countUsable(expected.data(), expected.size()));
}

TEST_P(UnitWindowsTest, CopyChangesOnlyTheUnits)
{
    const WindowCase& c = GetParam();
    test::TempDir dir;
    const Bytes carrier = carrierFor(c);
    test::writeFile(dir.file("carrier"), carrier);
    File source = File::openForReading(dir.file("carrier"));
    File target = File::create(dir.file("copy"));
    UnitWindows windows(source, c.layout, &target);
    passChanging(windows, carrier, c.layout);
    EXPECT_EQ(test::readFile(dir.file("copy")), changedAsExpected(carrier, c.layout));
    EXPECT_EQ(test::readFile(dir.file("carrier")), carrier);
}

TEST_P(UnitWindowsTest, InPlaceChangesOnlyTheUnits)
{
    const WindowCase& c = GetParam();
    test::TempDir dir;
    const Bytes carrier = carrierFor(c);
    test::writeFile(dir.file("carrier"), carrier);
    File same = File::openForReadWrite(dir.file("carrier"));
    UnitWindows windows(same, c.layout, &same);
    passChanging(windows, carrier, c.layout);
    EXPECT_EQ(test::readFile(dir.file("carrier")), changedAsExpected(carrier, c.layout));
}

TEST_P(UnitWindowsTest, ACarrierCutShortFailsToRead)
{
    const WindowCase& c = GetParam();
    test::TempDir dir;
    Bytes carrier = carrierFor(c);
    carrier.resize(carrier.size() - c.trailer - 1);
    test::writeFile(dir.file("carrier"), carrier);
    UnitCount units;
    EXPECT_FALSE(countUnits(dir.file("carrier"), CarrierKind::Bitmap, &c.layout, units));
}

INSTANTIATE_TEST_SUITE_P(Layouts, UnitWindowsTest, testing::ValuesIn(kWindowCases),
                         [](const testing::TestParamInfo<WindowCase>& p) { return p.param.name; });

} // namespace
} // namespace velmoran::format2
