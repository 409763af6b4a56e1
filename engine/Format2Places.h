#pragma once

#include "Format2Key.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmoran::format2 {

// A keyed pseudo-random stream: ChaCha20's keystream under `key` with a zero nonce.
class KeyedRandom {
public:
    explicit KeyedRandom(const Key& key);
    ~KeyedRandom();
    KeyedRandom(const KeyedRandom&) = delete;
    KeyedRandom& operator=(const KeyedRandom&) = delete;

    std::uint64_t next64();
    // Uniform in [0, bound); bound must be above 0: the high word of draw · bound, with
    // the few draws that would make some values more likely thrown away (Lemire's
    // method: one multiplication, a division only in the rare case).
    std::uint64_t below(std::uint64_t bound);
    bool nextBit();

private:
    void refill();

    Key key_;
    std::array<std::uint8_t, 1024> buffer_{};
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
    std::uint64_t next();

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

// The body's places: spread over the units that the prefix's places leave free, and
// mapped back to carrier units by stepping over the prefix's places.
class BodyPlaces {
public:
    BodyPlaces(const Key& prefixKey, const Key& bodyKey, std::uint64_t units, std::uint64_t bodyBits);
    bool done() const { return body_.done(); }
    std::uint64_t next();

private:
    SpreadPlaces prefix_;
    SpreadPlaces body_;
    std::uint64_t skipped_ = 0;  // prefix places below the current body place
    std::uint64_t nextPrefix_;   // the next prefix place, or the unit count after the last
    std::uint64_t units_;
};

// Bits of frame bytes, least significant first.
inline bool frameBit(const std::uint8_t* bytes, std::uint64_t bit)
{
    return (bytes[bit / 8] >> (bit % 8)) & 1u;
}

} // namespace velmoran::format2
