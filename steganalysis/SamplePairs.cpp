#include "SamplePairs.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmoran::steg {

void SamplePairs::addLine(const std::int32_t* samples, std::size_t count, std::size_t stride)
{
    if (count < 2)
        return;
    // Counted without branches and without differences (which could overflow 32-bit
    // samples): neighbouring samples of a photograph make any branch on them a coin toss
    // for the processor. Two samples differ only in the lowest bit when their upper bits
    // agree and they are not equal.
    std::uint64_t x = 0, y = 0, equal = 0, close = 0;
    for (std::size_t i = 1; i < count; ++i) {
        const std::int32_t u = samples[(i - 1) * stride];
        const std::int32_t v = samples[i * stride];
        const auto odd = static_cast<std::uint32_t>((u ^ v) & 1);
        const auto smallerOdd = static_cast<std::uint32_t>(std::min(u, v) & 1);
        const std::uint32_t same = u == v;
        equal += same;
        x += odd & smallerOdd;
        y += odd & (smallerOdd ^ 1);
        close += static_cast<std::uint32_t>((u >> 1) == (v >> 1)) & (same ^ 1);
    }
    x_ += x;
    y_ += y;
    equal_ += equal;
    close_ += close;
    pairs_ += count - 1;
}

double SamplePairs::estimate() const
{
    if (pairs_ == 0)
        return std::numeric_limits<double>::quiet_NaN();
    // Counts as shares of all pairs keep the coefficients of one magnitude.
    const double n = static_cast<double>(pairs_);
    const double x = static_cast<double>(x_) / n;
    const double y = static_cast<double>(y_) / n;
    const double d0 = static_cast<double>(equal_) / n;
    const double c0 = d0 + static_cast<double>(close_) / n;
    return smallerRoot(c0 / 2.0, -(d0 + y - x), y - x);
}

double smallerRoot(double a, double b, double c)
{
    if (a == 0.0)
        return b == 0.0 ? 0.0 : -c / b;
    const double discriminant = b * b - 4.0 * a * c;
    if (discriminant < 0.0)
        return -b / (2.0 * a);
    const double root = std::sqrt(discriminant);
    const double first = (-b + root) / (2.0 * a);
    const double second = (-b - root) / (2.0 * a);
    return std::fabs(first) <= std::fabs(second) ? first : second;
}

} // namespace velmoran::steg
