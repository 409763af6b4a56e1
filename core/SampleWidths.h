#pragma once

namespace velmoran {

// The sample widths a carrier can have: one payload bit in the first byte of each sample.
constexpr bool isSampleWidth(int bits)
{
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

} // namespace velmoran
