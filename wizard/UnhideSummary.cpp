#include "UnhideSummary.h"

#include "MessageIds.h"
#include "Messages.h"
#include "StringTable.h"

namespace velmoran {

std::string composeUnhideSummary(const WizardState& s)
{
    const bool wipe = s.doWipe != 0;
    std::string text;
    if (s.isEncryptedFile != 0) {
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
