/*
 * Classifies the source to unhide: a ".vef" checked by its header, or a carrier that is identified
 * and probed for whether it needs a password.
 */
#include "UnhideSource.h"

#include "CarrierIdentification.h"
#include "InputChecks.h"
#include "MessageIds.h"
#include "Messages.h"
#include "VefFormat.h"

namespace velmoran {

UnhideSource identifyUnhideSource(JobState& state, Services& ui)
{
    state.isEncryptedFile = false;
    // Starts true, and only probePasswordNeed can clear it. A ".vef" or an unsupported carrier
    // therefore keeps doEncrypt set.
    state.doEncrypt = true;
    if (isVefSource(state.carrierPath)) {
        const VefHeaderCheck check = checkVefHeader(state.carrierPath);
        if (const MessageId problem = vefHeaderMessage(check); problem != msg::kNone) {
            // An unreadable file gets a job message; every other header problem gets a page
            // message.
            const MessageStyle style = problem == msg::kUnhideFileUnreadable ? kJobMessage : kPageMessage;
            ui.showMessage(problem, vefHeaderMessageText(check), style);
            return UnhideSource::Refused;
        }
        state.isEncryptedFile = true;
        state.carrierKind = CarrierKind::EncryptedFile;
        return UnhideSource::EncryptedFile;
    }
    if (!identifyAndHandleCarrierFile(state, ui, true))
        return UnhideSource::Refused;
    if (state.carrierKind == CarrierKind::Unsupported)
        return UnhideSource::UnsupportedCarrier;
    if (const MessageId problem = probePasswordNeed(state); problem != msg::kNone) {

        showMessage(ui, problem, kJobMessage);
        return UnhideSource::Refused;
    }
    return UnhideSource::Carrier;
}

} // namespace velmoran
