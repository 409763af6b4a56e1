#pragma once

#include "Format2Key.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmoran::format2 {

// A keyed pseudo-random stream: ChaCha20's keystream under `key` with a zero nonce, read
// as little-endian words.
class KeyedRandom {
public:
    explicit KeyedRandom(const Key& key);
    ~KeyedRandom();
    KeyedRandom(const KeyedRandom&) = delete;
    KeyedRandom& operator=(const KeyedRandom&) = delete;

    std::uint32_t next32()
    {
        if (used_ + 4 > buffer_.size())
            refill();
        const std::uint8_t* p = buffer_.data() + used_;
        used_ += 4;
        return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
               static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    }
    // Two words, the first one low.
    std::uint64_t next64()
    {
        const std::uint64_t low = next32();
        return low | static_cast<std::uint64_t>(next32()) << 32;
    }
    // Uniform in [0, bound); bound must be above 0: the high half of draw · bound, with
    // the few draws that would make some values more likely thrown away (Lemire's
    // method: one multiplication, a division only in the rare case). A bound up to 2^32
    // takes 32-bit draws, which halves the keystream that a frame's places cost.
    std::uint64_t below(std::uint64_t bound)
    {
        if (bound <= kWordValues) {
            std::uint64_t product = static_cast<std::uint64_t>(next32()) * bound;
            if (static_cast<std::uint32_t>(product) < bound) {
                // 2^32 mod bound: the low words that belong to an incomplete round of values.
                const std::uint64_t reject = (kWordValues - bound) % bound;
                while (static_cast<std::uint32_t>(product) < reject)
                    product = static_cast<std::uint64_t>(next32()) * bound;
            }
            return product >> 32;
        }
        return belowWide(bound);
    }
    // The next bit of the stream when `take` is set; the stream stays where it was when
    // not. Without a branch on `take`, which is as often set as not.
    bool takeBit(bool take)
    {
        if (bitsLeft_ == 0) {
            bits_ = next64();
            bitsLeft_ = 64;
        }
        const bool bit = bits_ & 1u;
        bits_ >>= static_cast<unsigned>(take);
        bitsLeft_ -= static_cast<unsigned>(take);
        return bit;
    }

private:
    static constexpr std::uint64_t kWordValues = std::uint64_t{1} << 32;

    void refill();
    std::uint64_t belowWide(std::uint64_t bound);

    Key key_;
    std::array<std::uint8_t, 4096> buffer_{};
    std::size_t used_;
    std::uint64_t block_ = 0; // ChaCha20 block counter of the next refill
    std::uint64_t bits_ = 0;
    unsigned bitsLeft_ = 0;
};

// `count` places over `space` slots in ascending order: the slots are cut into `count`
// runs of equal length (within one), and each run holds one place drawn uniformly in
// it. A frame thus reaches from the first sample to the last whatever its length, and
// the places come out sorted, so one pass over the carrier serves them.
class SpreadPlaces {
public:
    SpreadPlaces(const Key& key, std::uint64_t count, std::uint64_t space);
    bool done() const { return index_ == count_; }
    std::uint64_t next()
    {
        const std::uint64_t start = start_;
        start_ += step_;
        remainder_ += stepRemainder_;
        // Without a branch: whether a run is one longer follows no pattern a processor
        // could learn.
        const bool carry = remainder_ >= count_;
        remainder_ -= carry ? count_ : 0;
        start_ += static_cast<std::uint64_t>(carry);
        ++index_;
        return start + random_.below(start_ - start);
    }

private:
    KeyedRandom random_;
    std::uint64_t count_;
    std::uint64_t index_ = 0;
    // Run i starts at floor(i * space / count): kept as a quotient and a remainder that
    // step by space / count and space % count, so no run needs a division.
    std::uint64_t start_ = 0;
    std::uint64_t remainder_ = 0;
    std::uint64_t step_ = 0;
    std::uint64_t stepRemainder_ = 0;
};

// The prefix's places over `usable` units, ascending. They say where the frame lies, and
// are wiped when done.
struct PrefixPlaces {
    PrefixPlaces(const Key& prefixKey, std::uint64_t usable);
    ~PrefixPlaces();
    PrefixPlaces(const PrefixPlaces&) = delete;
    PrefixPlaces& operator=(const PrefixPlaces&) = delete;

    std::vector<std::uint64_t> places;
};

// The usable units that the prefix's places leave to the body, in order: free slot r is
// the usable unit r + (the prefix places at or below that unit). Asked in ascending order.
class FreeSlots {
public:
    explicit FreeSlots(const PrefixPlaces& prefix) : prefix_(prefix.places) {}

    std::uint64_t usableOf(std::uint64_t free)
    {
        while (below_ < prefix_.size() && prefix_[below_] <= free + below_)
            ++below_;
        return free + below_;
    }
    // The first prefix place beyond the last unit asked for; none is kNoSlot.
    std::uint64_t nextPrefix() const { return below_ < prefix_.size() ? prefix_[below_] : kNoSlot; }
    // Steps past the prefix place nextPrefix(), for a caller that walks the units itself.
    void passPrefix() { ++below_; }

    static constexpr std::uint64_t kNoSlot = ~std::uint64_t{0};

private:
    const std::vector<std::uint64_t>& prefix_;
    std::size_t below_ = 0;
};

// Bits of frame bytes, least significant first.
inline bool frameBit(const std::uint8_t* bytes, std::uint64_t bit)
{
    return (bytes[bit / 8] >> (bit % 8)) & 1u;
}

} // namespace velmoran::format2
