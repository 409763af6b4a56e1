/*
 * Maps detector findings to a Level. A NaN Sample Pair estimate, or an RS estimate outside
 * kRsMin..kRsMax, counts as 0 and raises nothing. A high Sample Pair rate flags on its own;
 * otherwise flagging needs an even chi-square with both estimates at least kSuspiciousRate.
 */
#include "Verdict.h"

#include <algorithm>
#include <cmath>

namespace velmoran::steg {

bool rsUsable(double rs)
{
    return std::isfinite(rs) && rs >= kRsMin && rs <= kRsMax;
}

Level judgeChannel(const ChannelFindings& f)
{
    const double spa = std::isfinite(f.spa) ? f.spa : 0.0;
    const double rs = rsUsable(f.rs) ? f.rs : 0.0;
    const bool even = f.chiSquareP >= kChiSquareEven;
    if (spa >= kFlaggedRate)
        return Level::Flagged;
    // Two detectors that agree on a smaller rate are stronger evidence than either alone.
    if (even && std::min(spa, rs) >= kSuspiciousRate)
        return Level::Flagged;
    if (spa >= kSuspiciousRate || rs >= kSuspiciousRate || even)
        return Level::Suspicious;
    return Level::NoSign;
}

Level judgeText(const TextFindings& findings)
{
    const double share = findings.share();
    if (findings.lines > 0 && share >= kTextFlaggedShare)
        return Level::Flagged;
    if (findings.lines > 0 && share >= kTextSuspiciousShare)
        return Level::Suspicious;
    return Level::NoSign;
}

} // namespace velmoran::steg
