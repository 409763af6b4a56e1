// Proves that format 2's sealed stream gives back exactly what went in at every record
// edge, and refuses every changed bit, every cut at a record edge, an appended record and
// swapped records; and that the keyed places ascend, stay in their runs and never let
// the body's groups land on the prefix. A fixed key stands in for Argon2id here: these are
// properties of the stream and the places, not of the key derivation.

#include "Format2Stream.h"
#include "Format2Groups.h"
#include "Format2Places.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace velmoran::format2 {
namespace {

using test::TempDir;

// Fills key byte k with seed + 7k, cut to 8 bits, so seed 1 gives 1, 8, 15, and so on. seal and
// open both use seed 1 and so share a key, while the place tests give their prefix and body keys
// different seeds.
void fixedKey(Key& key, std::uint8_t seed)
{
    for (std::size_t k = 0; k < key.bytes.size(); ++k)
        key.bytes[k] = static_cast<std::uint8_t>(seed + 7 * k);
}

// A whole sealed stream: stream header, first record, body records; and the body's
// compressed length.
struct Sealed {
    // The stream header, then the sealed first record, then each sealed body record in the order
    // sealed.
    std::vector<std::uint8_t> bytes;
    // The sum of the plain lengths the compressor returned, from which sealedBodyLength predicts
    // the body's sealed size.
    std::uint64_t compressed = 0;
};

// Writes data to a file and reads it back through RecordCompressor, which fills at most
// kRecordPlainBytes per call and raises last on the final record. Each record is appended with
// only length + kRecordOverhead bytes, so a short final record takes no padding. The head's
// bodyLength is left at its default.
Sealed seal(const TempDir& dir, const std::vector<std::uint8_t>& data)
{
    const std::string path = dir.file("data");
    test::writeFile(path, data);
    File file = File::openForReading(path);
    Key key;
    fixedKey(key, 1);
    Sealer sealer(key);
    Sealed out;
    out.bytes.assign(sealer.header(), sealer.header() + kStreamHeaderBytes);
    Head head;
    head.dataSize = data.size();
    head.name = "data.bin";
    // Room for the sealed head must exist before sealHead writes just past the stream header.
    out.bytes.resize(kStreamHeaderBytes + kHeadSealedBytes);
    sealer.sealHead(head, out.bytes.data() + kStreamHeaderBytes);
    RecordCompressor compressor(file, data.size());
    std::vector<std::uint8_t> plain(kRecordPlainBytes), sealed(kRecordSealedBytes);
    // last starts false, so the loop runs at least once: even empty data is sealed as one final
    // record.
    for (bool last = false; !last;) {
        const std::int64_t length = compressor.next(plain.data(), last);
        EXPECT_GE(length, 0);
        // A negative length marks a compressor failure; breaking keeps it from being used as a
        // size below.
        if (length < 0)
            break;
        out.compressed += static_cast<std::uint64_t>(length);
        sealer.sealRecord(plain.data(), static_cast<std::size_t>(length), last, sealed.data());
        out.bytes.insert(out.bytes.end(), sealed.begin(), sealed.begin() + length + kRecordOverhead);
    }
    return out;
}

// Feeds restoreBody from a vector, starting at from. It keeps a reference, so the vector must
// outlive it. take refuses a request longer than what remains without moving, so a stream cut
// short shows as a refused take, never an over-read.
class MemorySource : public SealedSource {
public:
    MemorySource(const std::vector<std::uint8_t>& bytes, std::size_t from) : bytes_(bytes), at_(from) {}
    bool take(std::uint8_t* out, std::size_t count) override
    {
        if (count > remaining())
            return false;
        std::memcpy(out, bytes_.data() + at_, count);
        at_ += count;
        return true;
    }
    // at_ never passes the size, because take checks before it advances.
    std::uint64_t remaining() const override { return bytes_.size() - at_; }
    // Memory cannot fail to read, so every refusal here comes from take.
    bool failed() const override { return false; }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_;
};

// Opens a sealed stream as a reader would; the restored bytes when everything opened.
std::optional<std::vector<std::uint8_t>> open(const TempDir& dir, const std::vector<std::uint8_t>& sealed)
{
    // Too short to hold a stream header and a head: refused before anything is indexed.
    if (sealed.size() < kStreamHeaderBytes + kHeadSealedBytes)
        return std::nullopt;
    Key key;
    fixedKey(key, 1);
    Opener opener;
    Head head;
    // start checks the stream header under the key and openHead opens the first record; a failure
    // of either refuses the whole stream.
    if (!opener.start(key, sealed.data()) || !opener.openHead(sealed.data() + kStreamHeaderBytes, head))
        return std::nullopt;
    const std::string path = dir.file("restored");
    File out = File::create(path);
    MemorySource source(sealed, kStreamHeaderBytes + kHeadSealedBytes);
    // The body begins right after the head. The progress callback accepts every report, so nothing
    // cancels the restore.
    if (restoreBody(source, opener, head.dataSize, out, [](std::uint64_t) { return true; }) != RestoreResult::Done)
        return std::nullopt;
    out.close();
    return test::readFile(path);
}

TEST(Format2Stream, RoundTripsAtEveryRecordEdge)
{
    TempDir dir;
    // Noise barely compresses, so these sizes step the compressed length over one and
    // two full records, one byte at a time.
    std::vector<std::size_t> sizes = {0, 1, 5000};
    // Noise barely compresses, so n here sets the compressed length to about n plus a little,
    // stepping it across one full record.
    for (std::size_t n = kRecordPlainBytes - 40; n <= kRecordPlainBytes + 2; ++n)
        sizes.push_back(n);
    for (std::size_t n = 2 * kRecordPlainBytes - 60; n <= 2 * kRecordPlainBytes; ++n)
        sizes.push_back(n);
    bool hitOne = false, hitTwo = false;
    for (const std::size_t n : sizes) {
        // Seeding by n gives every size its own data.
        const auto data = test::noiseBytes(n, static_cast<std::uint32_t>(n));
        const Sealed sealed = seal(dir, data);
        // These flags show that the loop really met the exact edges, not only that every size
        // round-tripped.
        hitOne = hitOne || sealed.compressed == kRecordPlainBytes;
        hitTwo = hitTwo || sealed.compressed == 2 * kRecordPlainBytes;
        EXPECT_EQ(sealed.bytes.size(), kStreamHeaderBytes + kHeadSealedBytes + sealedBodyLength(sealed.compressed))
            << n;
        const auto back = open(dir, sealed.bytes);
        ASSERT_TRUE(back.has_value()) << n;
        EXPECT_EQ(*back, data) << n;
    }
    EXPECT_TRUE(hitOne && hitTwo) << "the sizes must reach a body of exactly one and two full records";
}

// 5 GiB + 7 and 2^33 + 3 both need more than 32 bits, and the name has exactly the largest allowed
// length.
TEST(Format2Stream, FirstRecordKeepsSizesAbove4GiBAndLongNames)
{
    Key key;
    fixedKey(key, 2);
    Sealer sealer(key);
    Head head;
    head.dataSize = (std::uint64_t{5} << 30) + 7;
    head.bodyLength = (std::uint64_t{1} << 33) + 3;
    head.name = std::string(kMaxNameBytes, 'n');
    std::vector<std::uint8_t> sealed(kHeadSealedBytes);
    sealer.sealHead(head, sealed.data());
    Opener opener;
    Head back;
    ASSERT_TRUE(opener.start(key, sealer.header()));
    ASSERT_TRUE(opener.openHead(sealed.data(), back));
    EXPECT_EQ(back.dataSize, head.dataSize);
    EXPECT_EQ(back.bodyLength, head.bodyLength);
    EXPECT_EQ(back.name, head.name);
}

// A length computed on a fresh read of the same data must equal what seal compressed, so a size
// found before sealing matches the stream.
TEST(Format2Stream, CompressedLengthMatchesWhatIsSealed)
{
    TempDir dir;
    const auto data = test::mixedData(300000, 3);
    const Sealed sealed = seal(dir, data);
    test::writeFile(dir.file("m"), data);
    File file = File::openForReading(dir.file("m"));
    EXPECT_EQ(compressedLength(file, data.size()), static_cast<std::int64_t>(sealed.compressed));
}

// 400 bytes give 3200 separate single-bit flips across header, head and body; the first assertion
// shows a refusal comes from the flip alone.
TEST(Format2Stream, EverySingleFlippedBitIsRefused)
{
    TempDir dir;
    const Sealed sealed = seal(dir, test::mixedData(400, 9));
    ASSERT_TRUE(open(dir, sealed.bytes).has_value());
    for (std::size_t bit = 0; bit < sealed.bytes.size() * 8; ++bit) {
        auto changed = sealed.bytes;
        changed[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
        EXPECT_FALSE(open(dir, changed).has_value()) << "bit " << bit;
    }
}

// Noise of exactly three records' plain bytes compresses to slightly more, so the stream holds
// three full records and a short fourth, as the assertion checks.
TEST(Format2Stream, CutAppendedAndSwappedRecordsAreRefused)
{
    TempDir dir;
    const auto data = test::noiseBytes(3 * kRecordPlainBytes, 4);
    const Sealed sealed = seal(dir, data);
    const std::size_t body = kStreamHeaderBytes + kHeadSealedBytes;
    ASSERT_EQ(sealed.bytes.size(),
              body + 3 * kRecordSealedBytes + (sealed.compressed - 3 * kRecordPlainBytes) + kRecordOverhead);

    // Each cut, from none to three full records, drops the final record and must be refused.
    for (std::size_t records = 0; records <= 3; ++records) {
        std::vector<std::uint8_t> cut(sealed.bytes.begin(), sealed.bytes.begin() + body + records * kRecordSealedBytes);
        EXPECT_FALSE(open(dir, cut).has_value()) << "cut after " << records << " records";
    }
    auto appended = sealed.bytes;
    // A copy of the first sealed record is placed after the last.
    appended.insert(appended.end(), sealed.bytes.begin() + body, sealed.bytes.begin() + body + kRecordSealedBytes);
    EXPECT_FALSE(open(dir, appended).has_value());
    auto longer = sealed.bytes;
    longer.push_back(0);
    EXPECT_FALSE(open(dir, longer).has_value());

    auto swapped = sealed.bytes;
    // The first two full records trade places.
    std::swap_ranges(swapped.begin() + body, swapped.begin() + body + kRecordSealedBytes,
                     swapped.begin() + body + kRecordSealedBytes);
    EXPECT_FALSE(open(dir, swapped).has_value());
}

// Place i must lie in its run [i·space/count, (i+1)·space/count), computed in 128 bits so that
// i·space cannot overflow. For count 10 and space 1000003, run 0 is [0, 100000) and run 1 is
// [100000, 200000). In cases {1,1}, {7,7} and {5000,5001} most runs hold one slot, so place i is
// forced to be i.
TEST(Format2Places, SpreadPlacesAscendInTheirRuns)
{
    struct Case {
        std::uint64_t count, space;
    };
    for (const Case c : {Case{1, 1}, Case{7, 7}, Case{10, 1000003}, Case{2632, 48000000}, Case{5000, 5001}}) {
        Key key;
        fixedKey(key, 3);
        SpreadPlaces places(key, c.count, c.space);
        std::uint64_t previous = 0;
        for (std::uint64_t i = 0; i < c.count; ++i) {
            const std::uint64_t place = places.next();
            const auto runStart = static_cast<std::uint64_t>(static_cast<unsigned __int128>(i) * c.space / c.count);
            const auto runEnd = static_cast<std::uint64_t>(static_cast<unsigned __int128>(i + 1) * c.space / c.count);
            ASSERT_GE(place, runStart);
            ASSERT_LT(place, runEnd);
            if (i > 0) {
                ASSERT_GT(place, previous);
            }
            previous = place;
        }
        EXPECT_TRUE(places.done());
    }
}

// For each case, k is the group's bit count, a group spans 2^k − 1 units, and there are
// ceil(bodyBits / k) groups. For example, prefixBits + 12000 units with 8000 bits gives k = 2,
// groups of 3 units and 4000 groups, which is 12000 units.
TEST(Format2Places, BodyGroupsAvoidThePrefixAndSpreadOverTheCarrier)
{
    const std::uint64_t prefixBits = 8 * kPrefixBytes;
    struct Case {
        std::uint64_t units, bodyBits;
        unsigned k; // the group size the room allows
    };
    // From a carrier that the frame fills completely to one it barely touches.
    for (const Case c : {Case{prefixBits + 200, 200, 1}, Case{prefixBits + 5000, 4000, 1},
                         Case{prefixBits + 3 * 4000, 8000, 2}, Case{3000000, 90000, 8}, Case{3000000, 900, 10}}) {
        Key prefixKey, bodyKey;
        fixedKey(prefixKey, 5);
        fixedKey(bodyKey, 6);
        // used marks the prefix places and then every body unit, so any overlap or repeat fails.
        std::vector<bool> used(c.units, false);
        const PrefixPlaces prefix(prefixKey, c.units);
        for (const std::uint64_t place : prefix.places)
            used[place] = true;
        const GroupShape shape = groupShape(c.units - prefixBits, c.bodyBits);
        ASSERT_EQ(shape.bits, c.k) << c.units << " units, " << c.bodyBits << " bits";
        ASSERT_EQ(shape.units, (1u << c.k) - 1);
        ASSERT_EQ(shape.groups, (c.bodyBits + c.k - 1) / c.k);
        ASSERT_LE(shape.groups * shape.units, c.units - prefixBits);
        // starts.next gives a start in free-slot numbering, a multiple of the group size;
        // FreeSlots maps a free slot to a carrier unit by skipping the prefix places.
        GroupStarts starts(bodyKey, shape, c.units - prefixBits);
        FreeSlots free(prefix);
        std::uint64_t previous = 0, first = 0;
        for (std::uint64_t g = 0; g < shape.groups; ++g) {
            const std::uint64_t start = starts.next();
            ASSERT_EQ(start % shape.units, 0u);
            for (std::uint64_t j = 0; j < shape.units; ++j) {
                const std::uint64_t place = free.usableOf(start + j);
                ASSERT_LT(place, c.units);
                ASSERT_FALSE(used[place]) << "group " << g << " lands on a used unit";
                used[place] = true;
                if (g == 0 && j == 0) {
                    first = place;
                } else {
                    // Units must ascend strictly, across groups as well as within one.
                    ASSERT_GT(place, previous);
                }
                previous = place;
            }
        }
        EXPECT_TRUE(starts.done());
        // Spread over the whole carrier, not from its start onward.
        EXPECT_LT(first, c.units / 10 + prefixBits / 10 + shape.units + 2);
        EXPECT_GE(previous, c.units - c.units / 10 - 2 * shape.units - 2);
        // Only when the frame needs exactly every unit must each one be used.
        if (c.units == prefixBits + c.bodyBits) {
            EXPECT_TRUE(std::all_of(used.begin(), used.end(), [](bool u) { return u; }));
        }
    }
}

// below(3) is drawn 30000 times, about 10000 per value. The standard deviation is sqrt(30000 · 1/3
// · 2/3) ≈ 81.6, so 400 allows about 4.9 of them.
TEST(Format2Places, BelowIsUniformOverAnOddBound)
{
    Key key;
    fixedKey(key, 8);
    KeyedRandom random(key);
    constexpr std::uint64_t kBound = 3;
    std::array<int, kBound> counts{};
    for (int k = 0; k < 30000; ++k) {
        const std::uint64_t v = random.below(kBound);
        ASSERT_LT(v, kBound);
        ++counts[v];
    }
    for (const int count : counts)
        EXPECT_NEAR(count, 10000, 400);
}

} // namespace
} // namespace velmoran::format2
