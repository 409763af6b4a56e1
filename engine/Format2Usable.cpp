#include "Format2Usable.h"

namespace velmoran::format2 {

std::uint64_t countUsable(const std::uint8_t* units, std::size_t count)
{
    // A 32-bit sum per slice keeps the vector lanes narrow and cannot overflow.
    constexpr std::size_t kSlice = std::size_t{1} << 20;
    std::uint64_t usable = 0;
    for (std::size_t start = 0; start < count; start += kSlice) {
        const std::size_t end = std::min(count, start + kSlice);
        std::uint32_t slice = 0;
        for (std::size_t k = start; k < end; ++k)
            slice += isUsable(units[k]);
        usable += slice;
    }
    return usable;
}

} // namespace velmoran::format2
