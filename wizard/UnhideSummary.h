#pragma once

#include "JobState.h"

#include <string>

namespace velmoran {

// The paragraph the unhide summary shows: what is restored from where, whether the source
// is wiped, and the closing line about 'Next' and 'Cancel'.
std::string composeUnhideSummary(const JobState& state);

} // namespace velmoran
