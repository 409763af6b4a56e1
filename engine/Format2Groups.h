#pragma once

#include "Format2Key.h"
#include "Format2Places.h"
#include "Format2Usable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace velmoran::format2 {

// The body's bits go into groups of units, k bits to a group of n = 2^k − 1 units (a
// Hamming code): the group's bits are the XOR of the positions 1 … n of its units whose
// lowest bit is 1, and a writer makes them say what it wants by changing at most one unit
// (none with chance 2^−k): (1 − 2^−k) / k changes per hidden bit, against ½ when each unit
// carries one bit (k = 1). The larger the groups the fewer the changes, as far as the
// carrier's room allows; beyond k = 10 the gain is small.
inline constexpr unsigned kMaxGroupBits = 10;

struct GroupShape {
    unsigned bits = 1;        // k
    std::uint64_t units = 1;  // n = 2^k − 1
    std::uint64_t groups = 0; // ⌈body bits / k⌉
};

// The largest k up to kMaxGroupBits whose groups fit the free slots; k = 1 when the body
// bits barely fit.
GroupShape groupShape(std::uint64_t freeSlots, std::uint64_t bodyBits);

// The units a body in groups of this shape changes on average: one in each group but for
// the one group in 2^k that already says its bits.
inline double averageChanges(const GroupShape& shape)
{
    return static_cast<double>(shape.groups) * (1.0 - 1.0 / static_cast<double>(shape.units + 1));
}

// The groups' first free slots, ascending: the groups are spread as places over the
// ⌊free slots / n⌋ stretches of n free slots, and each takes its stretch whole.
class GroupStarts {
public:
    GroupStarts(const Key& bodyKey, const GroupShape& shape, std::uint64_t freeSlots)
        : units_(shape.units), draw_(bodyKey, shape.groups, freeSlots / shape.units)
    {
    }
    bool done() const { return draw_.done(); }
    std::uint64_t next() { return draw_.next() * units_; }

private:
    std::uint64_t units_;
    SpreadPlaces draw_;
};

// For a byte whose bit j is the lowest bit of the unit at offset j in a run of eight: the
// XOR of the offsets of the bits set (bits 0 to 2) and whether their number is odd (bit 3).
inline constexpr std::array<std::uint8_t, 256> kOffsetXor = [] {
    std::array<std::uint8_t, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        unsigned offsets = 0, odd = 0;
        for (unsigned j = 0; j < 8; ++j) {
            if ((byte >> j) & 1u) {
                offsets ^= j;
                odd ^= 1u;
            }
        }
        table[byte] = static_cast<std::uint8_t>(offsets | odd << 3);
    }
    return table;
}();

// Bit j is the lowest bit of byte j of `word` (little-endian): the eight bits gathered by
// one multiplication.
inline unsigned lowestBits(std::uint64_t word)
{
    return static_cast<unsigned>(((word & 0x0101010101010101ull) * 0x0102040810204080ull) >> 56);
}

// The bits a group of units side by side says: the XOR of the positions (from 1) of the
// units whose lowest bit is 1. From 15 units on, positions 8c … 8c + 7 make run c, and a
// run adds the XOR of the offsets of its set bits, and 8c when their number is odd: a
// table look-up per eight units.
inline std::uint32_t syndromeOf(const std::uint8_t* units, std::size_t count)
{
    std::uint32_t syndrome = 0;
    if (count < 15) {
        for (std::size_t j = 0; j < count; ++j)
            syndrome ^= (0u - (units[j] & 1u)) & static_cast<std::uint32_t>(j + 1);
        return syndrome;
    }
    std::uint64_t word = 0;
    // Run 0 has no position 0: its first seven units take positions 1 to 7.
    std::memcpy(&word, units, sizeof word);
    syndrome = kOffsetXor[lowestBits(word << 8)] & 7u;
    for (std::size_t run = 1; 8 * run + 7 <= count; ++run) {
        std::memcpy(&word, units + 8 * run - 1, sizeof word);
        const unsigned entry = kOffsetXor[lowestBits(word)];
        syndrome ^= (entry & 7u) ^ ((0u - (entry >> 3)) & static_cast<std::uint32_t>(8 * run));
    }
    return syndrome;
}

// Where a group's units lie: their units' indices in the carrier (counting every unit,
// usable or not), by position 1 … n.
struct GroupUnits {
    const std::uint64_t* walked = nullptr; // one by one, where the group was walked;
    std::uint64_t base = 0;                // else in a stretch that starts at this unit,
    std::size_t first = 0;                 // from this place in the stretch on,
    const std::uint16_t* skip = nullptr;   // past the saturated units at these places
    std::size_t skipCount = 0;

    std::uint64_t at(std::uint64_t position) const
    {
        if (walked != nullptr)
            return walked[position - 1];
        auto place = static_cast<std::size_t>(first + position - 1);
        for (std::size_t k = 0; k < skipCount && skip[k] <= place; ++k)
            ++place;
        return base + place;
    }
};

// Reads the body's groups while a carrier's units go by in file order, one batch after
// another. It hands to `events` each group, with the bits it says and where its units lie
// (`events.group(says, units)`), and the unit of each prefix place (`events.prefix(unit)`),
// both in ascending order. A group whose units lie side by side within a stretch is read
// by table look-ups, its units gathered side by side first where saturated units lie
// among them; one with a prefix place among its units, or cut by the end of a stretch, is
// walked unit by unit.
class GroupScanner {
public:
    GroupScanner(const PrefixPlaces& prefix, const Key& bodyKey, std::uint64_t usable, std::uint64_t bodyBits);

    const GroupShape& shape() const { return shape_; }
    bool groupsRead() const { return group_ == shape_.groups; }
    // Every group read, and every prefix place found.
    bool done() const { return group_ == shape_.groups && emitted_ == prefix_.size(); }

    template <typename Events> void pass(const std::uint8_t* units, std::size_t count, Events& events)
    {
        for (std::size_t at = 0; at < count && !done(); at += kStretchUnits) {
            const std::size_t length = std::min(kStretchUnits, count - at);
            const std::uint8_t* stretch = units + at;
            const std::uint64_t base = unitsPassed_ + at;
            const std::size_t listed = listSaturated(stretch, length, saturated_.data());
            const std::uint64_t usable = length - listed;
            bool cut = false;
            if (taken_ > 0)
                cut = !walk(stretch, length, 0, passed_, base, events);
            std::size_t skipped = 0;
            while (!cut) {
                // The next prefix place or group, the lower first: both ascend.
                const std::uint64_t prefixAt = emitted_ < prefix_.size() ? prefix_[emitted_] : kNoUnit;
                const std::uint64_t groupAt = group_ < shape_.groups ? first_ : kNoUnit;
                const std::uint64_t next = std::min(prefixAt, groupAt);
                if (next == kNoUnit || next - passed_ >= usable)
                    break;
                auto position = static_cast<std::size_t>(next - passed_) + skipped;
                for (; skipped < listed && saturated_[skipped] <= position; ++skipped)
                    ++position;
                if (next == prefixAt) {
                    events.prefix(base + position);
                    ++emitted_;
                    continue;
                }
                // The group's units reach past the saturated units among them.
                const std::size_t n = static_cast<std::size_t>(shape_.units);
                std::size_t end = position + n, inside = skipped;
                for (; inside < listed && saturated_[inside] < end; ++inside)
                    ++end;
                if (end > length || free_.nextPrefix() <= first_ + n - 1) {
                    cut = !walk(stretch, length, position, first_, base, events);
                } else {
                    const GroupUnits where{nullptr, base, position, saturated_.data() + skipped, inside - skipped};
                    events.group(inside == skipped ? syndromeOf(stretch + position, n)
                                                   : gather(stretch, position, end, skipped, inside),
                                 where);
                    startNextGroup();
                }
            }
            passed_ += usable;
        }
        unitsPassed_ += count;
    }

private:
    static constexpr std::uint64_t kNoUnit = ~std::uint64_t{0};

    // Takes the group's units from `at` on (`index` is the usable index of the first usable
    // unit there) to the end of the group, or of the stretch, whose first unit is unit
    // `base` of the carrier: false when the stretch ends first.
    template <typename Events>
    bool walk(const std::uint8_t* stretch, std::size_t length, std::size_t at, std::uint64_t index, std::uint64_t base,
              Events& events)
    {
        // In locals, which stay in registers: nothing the loop stores can change them.
        std::uint64_t taken = taken_;
        std::uint32_t syndrome = syndrome_;
        std::uint64_t nextPrefix = free_.nextPrefix();
        const std::uint64_t units = shape_.units;
        for (std::size_t position = at; position < length; ++position) {
            const std::uint8_t unit = stretch[position];
            if (!isUsable(unit))
                continue;
            if (index++ == nextPrefix) {
                events.prefix(base + position);
                ++emitted_;
                free_.passPrefix();
                nextPrefix = free_.nextPrefix();
                continue;
            }
            walked_[taken] = base + position;
            syndrome ^= (0u - (unit & 1u)) & static_cast<std::uint32_t>(++taken);
            if (taken == units) {
                taken_ = 0;
                syndrome_ = 0;
                events.group(syndrome, GroupUnits{walked_.data()});
                startNextGroup();
                return true;
            }
        }
        taken_ = taken;
        syndrome_ = syndrome;
        return false;
    }

    // What a group says whose units lie in [from, end) of the stretch around the saturated
    // units listed from `first` to before `last`: its units gathered side by side first.
    std::uint32_t gather(const std::uint8_t* stretch, std::size_t from, std::size_t end, std::size_t first,
                         std::size_t last)
    {
        std::uint8_t* gathered = gathered_.data();
        for (std::size_t k = first; k <= last; ++k) {
            const std::size_t to = k < last ? saturated_[k] : end;
            std::memcpy(gathered, stretch + from, to - from);
            gathered += to - from;
            from = to + 1;
        }
        return syndromeOf(gathered_.data(), static_cast<std::size_t>(gathered - gathered_.data()));
    }

    void startNextGroup()
    {
        if (++group_ == shape_.groups)
            return;
        firstFree_ = starts_.next();
        first_ = free_.usableOf(firstFree_);
    }

    const std::vector<std::uint64_t>& prefix_;
    FreeSlots free_;
    GroupShape shape_;
    GroupStarts starts_;
    std::vector<std::uint16_t> saturated_;
    std::vector<std::uint64_t> walked_; // the units of a group being walked
    std::vector<std::uint8_t> gathered_;
    std::uint64_t group_ = 0;
    std::size_t emitted_ = 0;       // prefix places handed over
    std::uint64_t firstFree_ = 0;   // the group being read: its first free slot
    std::uint64_t first_ = 0;       // and that slot's usable index
    std::uint64_t passed_ = 0;      // usable units gone by before the current stretch
    std::uint64_t unitsPassed_ = 0; // and all units before the current batch
    std::uint64_t taken_ = 0;       // units of a group cut by the end of a stretch
    std::uint32_t syndrome_ = 0;    // and what they say so far
};

} // namespace velmoran::format2
