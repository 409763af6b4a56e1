/*
 * Picks the group size for the body and sets up a GroupScanner at its first group.
 */
#include "Format2Groups.h"

namespace velmoran::format2 {

GroupShape groupShape(std::uint64_t freeSlots, std::uint64_t bodyBits)
{
    GroupShape shape;
    shape.groups = bodyBits;
    // Ascends through k and keeps the last fit, so the largest fitting k wins: 100 body bits in
    // 1000 free slots fit k = 5 (20 groups × 31 = 620) but not k = 6 (17 × 63 = 1071).
    for (unsigned k = 2; k <= kMaxGroupBits; ++k) {
        const std::uint64_t units = (std::uint64_t{1} << k) - 1;
        const std::uint64_t groups = (bodyBits + k - 1) / k;
        if (groups * units <= freeSlots)
            shape = {k, units, groups};
    }
    return shape;
}

GroupScanner::GroupScanner(const PrefixPlaces& prefix, const Key& bodyKey, std::uint64_t usable, std::uint64_t bodyBits)
    : prefix_(prefix.places), free_(prefix), shape_(groupShape(usable - prefix.places.size(), bodyBits)),
      starts_(bodyKey, shape_, usable - prefix.places.size()), saturated_(kStretchUnits), walked_(shape_.units),
      gathered_(shape_.units)
{
    if (shape_.groups > 0) {
        firstFree_ = starts_.next();
        first_ = free_.usableOf(firstFree_);
    }
}

} // namespace velmoran::format2
