#pragma once

#include "SecureMemory.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmoran::format2 {

// A unit carries a frame bit only when its value is 1 to 254. A unit at 0 or 255 (pure
// black or white, a clipped sound) could move only one way, which is what the pair tests
// look for; it carries nothing and never changes, and no change ever makes a 0 or a 255.
// The usable units are therefore the same before and after a hide, and a reader finds
// them in the carrier alone. Places count usable units only: usable index r is the r-th
// unit in file order whose value is 1 to 254.
inline bool isUsable(std::uint8_t unit)
{
    return static_cast<std::uint8_t>(unit - 1) < 254;
}

// The usable units among `count` units. A loop without branches over whole buffers,
// which the compiler turns into vector instructions.
std::uint64_t countUsable(const std::uint8_t* units, std::size_t count);

// A wanted usable index that no unit has: no more places.
inline constexpr std::uint64_t kNoPlace = std::numeric_limits<std::uint64_t>::max();

// The usable indices a pass over units looks for, a batch at a time: `next` points at the
// next one (ascending; kNoPlace once there are no more), the batch ends at `end`, and the
// unit of each index found is noted at `found`, in order.
template <typename Unit> struct PlaceBatch {
    const std::uint64_t* next = nullptr;
    const std::uint64_t* end = nullptr;
    Unit** found = nullptr;
};

// Room for a batch of wanted usable indices and the units found for them, for the places
// a pass looks for.
template <typename Unit> class PlaceBuffer {
public:
    explicit PlaceBuffer(std::size_t room) : wanted_(room + 1), found_(room) { start(0); }
    // The places say where the frame lies.
    ~PlaceBuffer() { secureZero(wanted_.data(), wanted_.size() * sizeof wanted_[0]); }
    PlaceBuffer(const PlaceBuffer&) = delete;
    PlaceBuffer& operator=(const PlaceBuffer&) = delete;

    // Where the next batch's indices go, before start().
    std::uint64_t* wanted() { return wanted_.data(); }
    // Starts a batch of the first `count` indices of wanted(); none means no more places.
    void start(std::size_t count)
    {
        wanted_[count] = kNoPlace;
        batch_ = {wanted_.data(), wanted_.data() + count, found_.data()};
        handled_ = 0;
    }
    PlaceBatch<Unit>& batch() { return batch_; }
    // The next wanted index; kNoPlace when there is none.
    std::uint64_t next() const { return *batch_.next; }
    // Hands each unit found since the last call, with its place in the batch, to `take`.
    template <typename Take> void takeFound(Take take)
    {
        const auto found = static_cast<std::size_t>(batch_.found - found_.data());
        for (std::size_t k = handled_; k < found; ++k)
            take(k, *found_[k]);
        handled_ = found;
    }

private:
    std::vector<std::uint64_t> wanted_;
    std::vector<Unit*> found_;
    PlaceBatch<Unit> batch_;
    std::size_t handled_ = 0;
};

// Units looked at together; their positions fit 16 bits.
inline constexpr std::size_t kStretchUnits = std::size_t{1} << 16;
inline constexpr std::size_t kBlockUnits = 64;

// Bit j set where unit j of the block is 0 or 255.
inline std::uint64_t saturatedIn(const std::uint8_t* block, std::size_t length)
{
    std::uint64_t saturated = 0;
    std::size_t at = 0;
    // Eight units at a time: a byte's high bit in `nonZero` says it is not 0, in the
    // same of the complement that it is not 255; the eight high bits are then
    // gathered into one byte by a multiplication.
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    constexpr std::uint64_t kGather = 0x0102040810204080ull;
    const auto nonZero = [](std::uint64_t v) { return (((v & kLow7) + kLow7) | v) & kHigh; };
    for (; at + 8 <= length; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, block + at, sizeof word);
        const std::uint64_t edges = ~(nonZero(word) & nonZero(~word)) & kHigh;
        saturated |= (((edges >> 7) * kGather) >> 56) << at;
    }
    for (; at < length; ++at)
        saturated |= static_cast<std::uint64_t>(!isUsable(block[at])) << at;
    return saturated;
}

// Bit j set where unit j of a whole block is 0 or 255: with SSE2 (every x86-64 processor),
// sixteen units to a compare and a movemask.
inline std::uint64_t saturatedInBlock(const std::uint8_t* block)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi8(-1);
    std::uint64_t saturated = 0;
    for (unsigned part = 0; part < kBlockUnits / 16; ++part) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
        const __m128i edges = _mm_or_si128(_mm_cmpeq_epi8(units, zero), _mm_cmpeq_epi8(units, full));
        saturated |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(edges))) << (16 * part);
    }
    return saturated;
#else
    return saturatedIn(block, kBlockUnits);
#endif
}

// Lists the positions of the units at 0 or 255, ascending; returns how many there are.
inline std::size_t listSaturated(const std::uint8_t* units, std::size_t count, std::uint16_t* out)
{
    std::size_t listed = 0;
    for (std::size_t block = 0; block < count; block += kBlockUnits) {
        const std::size_t length = std::min(kBlockUnits, count - block);
        const std::uint64_t saturated =
            length == kBlockUnits ? saturatedInBlock(units + block) : saturatedIn(units + block, length);
        for (std::uint64_t mask = saturated; mask != 0; mask &= mask - 1)
            out[listed++] = static_cast<std::uint16_t>(block + static_cast<std::size_t>(std::countr_zero(mask)));
    }
    return listed;
}

// Finds units by their usable index while a carrier's units go by in file order, one
// batch after another. The saturated units of a stretch are listed, a block at a time by
// one compare over the whole block; a place's unit is then its index within the stretch
// moved on past the saturated units before it, so that a place costs a compare and no
// branch that depends on the picture.
class UsableCursor {
public:
    UsableCursor() : saturated_(kStretchUnits) {}

    // Finds the places in the next `count` units. `places` gives its batch of wanted
    // indices (batch()); when the batch is used up it is told to deal with the units
    // found and to draw the next (refill()), and at the end of the pass to deal with those
    // found so far (handleFound()), while the units are still there. Dealing with a unit
    // may change it, but only within 1 to 254. The batch is kept in locals meanwhile:
    // they stay in registers while bytes around them change.
    template <typename Unit, typename Places> void pass(Unit* units, std::size_t count, Places& places)
    {
        auto batch = places.batch();
        std::uint64_t passed = passed_;
        for (std::size_t at = 0; at < count; at += kStretchUnits) {
            const std::size_t length = std::min(kStretchUnits, count - at);
            Unit* stretch = units + at;
            const std::uint16_t* saturated = saturated_.data();
            const std::size_t listed = listSaturated(stretch, length, saturated_.data());
            const std::uint64_t usable = length - listed;
            std::uint64_t k = *batch.next - passed;
            if (k < usable) {
                std::size_t skipped = 0;
                do {
                    auto unit = static_cast<std::size_t>(k) + skipped;
                    for (; skipped < listed && saturated[skipped] <= unit; ++skipped)
                        ++unit;
                    *batch.found++ = stretch + unit;
                    if (++batch.next == batch.end) {
                        places.batch() = batch;
                        places.refill();
                        batch = places.batch();
                    }
                    k = *batch.next - passed;
                } while (k < usable);
            }
            passed += usable;
        }
        passed_ = passed;
        places.batch() = batch;
        places.handleFound();
    }

    // Usable units gone by.
    std::uint64_t passed() const { return passed_; }

private:
    std::vector<std::uint16_t> saturated_;
    std::uint64_t passed_ = 0;
};

} // namespace velmoran::format2
