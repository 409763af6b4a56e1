#include "CarrierReplacement.h"

#include "FileSystem.h"
#include "MessageIds.h"
#include "Messages.h"

namespace velmoran {

bool replaceCarrier(ReplacementFile& temp, const struct stat& carrier, const std::string& targetPath, Services& ui)
{
    temp.setMode(carrier.st_mode);
    temp.setOwner(carrier.st_uid, carrier.st_gid);
    if (!temp.finish()) {
        ui.showMessage(msg::kWriteFailed, formatMessage(msg::kWriteFailed, temp.path(), lastErrorText()), kJobMessage);
        return false;
    }
    if (temp.commit())
        return true;
    // Renamed but the folder not flushed: the new carrier is in place, but may not survive a
    // power failure, so "left as it was" would not be true.
    if (temp.renamed())
        ui.showMessage(msg::kWriteFailed, formatMessage(msg::kWriteFailed, targetPath, lastErrorText()), kJobMessage);
    else
        ui.showMessage(msg::kCarrierReplaceFailed, formatMessage(msg::kCarrierReplaceFailed, lastErrorText()),
                       kJobMessage);
    return false;
}

} // namespace velmoran
