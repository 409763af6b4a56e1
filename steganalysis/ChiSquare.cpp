#include "ChiSquare.h"

#include <cmath>

namespace velmoran::steg {
namespace {

// A pair takes part when each of its two values is expected at least this often; sparser
// pairs make the chi-square approximation meaningless.
constexpr double kMinExpected = 5.0;
constexpr int kMaxIterations = 1000;
constexpr double kEpsilon = 1e-15;
constexpr double kTiny = 1e-300;

// Regularized lower incomplete gamma P(a, x) by its power series (x < a + 1).
double lowerGammaSeries(double a, double x)
{
    double term = 1.0 / a;
    double sum = term;
    for (int n = 1; n < kMaxIterations; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * kEpsilon)
            break;
    }
    return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// Regularized upper incomplete gamma Q(a, x) by its continued fraction (x >= a + 1),
// evaluated with the modified Lentz method.
double upperGammaFraction(double a, double x)
{
    double b = x + 1.0 - a;
    double c = 1.0 / kTiny;
    double d = 1.0 / b;
    double h = d;
    for (int i = 1; i < kMaxIterations; ++i) {
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        if (std::fabs(d) < kTiny)
            d = kTiny;
        c = b + an / c;
        if (std::fabs(c) < kTiny)
            c = kTiny;
        d = 1.0 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1.0) < kEpsilon)
            break;
    }
    return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

} // namespace

double chiSquareUpperTail(double x, double degrees)
{
    if (x <= 0.0)
        return 1.0;
    const double a = degrees / 2.0;
    const double half = x / 2.0;
    if (half < a + 1.0)
        return 1.0 - lowerGammaSeries(a, half);
    return upperGammaFraction(a, half);
}

PairHistogram::PairHistogram(int sampleBits)
    : counts_(std::size_t{1} << (sampleBits <= 8 ? 8 : 16)), mask_(static_cast<std::uint32_t>(counts_.size() - 1))
{
}

void PairHistogram::add(const std::int32_t* samples, std::size_t count, std::size_t stride)
{
    for (std::size_t i = 0; i < count; ++i)
        ++counts_[static_cast<std::uint32_t>(samples[i * stride]) & mask_];
    total_ += count;
}

double PairHistogram::pValue() const
{
    double statistic = 0.0;
    int pairs = 0;
    for (std::size_t k = 0; k + 1 < counts_.size(); k += 2) {
        const double expected = (static_cast<double>(counts_[k]) + static_cast<double>(counts_[k + 1])) / 2.0;
        if (expected < kMinExpected)
            continue;
        const double deviation = static_cast<double>(counts_[k]) - expected;
        statistic += deviation * deviation / expected;
        ++pairs;
    }
    if (pairs < 2)
        return -1.0;
    return chiSquareUpperTail(statistic, pairs - 1);
}

} // namespace velmoran::steg
