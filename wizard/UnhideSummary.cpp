/*
 * Builds the unhide summary from the job state: an opening message naming carrier and data file,
 * chosen by whether the source is a ".vef", then the matching wiped or kept sentence, then the
 * closing line.
 */
#include "UnhideSummary.h"

#include "MessageIds.h"
#include "Messages.h"
#include "StringTable.h"

namespace velmoran {

std::string composeUnhideSummary(const JobState& s)
{
    const bool wipe = s.doWipe;
    std::string text;
    if (s.isEncryptedFile) {
        text = formatMessage(msg::kSummaryDecrypt, s.carrierFileName, s.dataFileName);
        text += loadString(wipe ? msg::kSummaryVefWiped : msg::kSummaryVefNotWiped);
    } else {
        text = formatMessage(msg::kSummaryUnhide, s.carrierFileName, s.dataFileName);
        text += loadString(wipe ? msg::kSummaryCarrierWiped : msg::kSummaryCarrierNotWiped);
    }
    text += loadString(msg::kSummaryClosing);
    return text;
}

} // namespace velmoran
