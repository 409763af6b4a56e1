/*
 * Builds a hide request from the job state, wipes the request's copied strings when it goes, and
 * hands it to the hide job that matches its carrier kind.
 */
#include "HideJobs.h"

#include "SecureMemory.h"

namespace velmoran {

HideRequest::~HideRequest()
{
    // Each copied path and the password are wiped, so these copies do not outlive the request.
    wipeString(targetPath);
    wipeString(dataPath);
    wipeString(dataFileName);
    wipeString(password);
}

HideRequest hideRequestFor(const JobState& state)
{
    // The aggregate is filled by position, so this order must follow HideRequest's member order.
    // The members after carrierSize keep their defaults.
    return HideRequest{state.carrierPath,     state.dataPath,     state.dataFileName,
                       state.password,        state.doEncrypt,    state.originalSize,
                       state.carrierKind,     state.carrierBits,  state.carrierHeaderSize,
                       state.carrierSize};
}

JobResult runHideJobFor(const HideRequest& request, CipherState& cipher, Services& ui)
{
    switch (request.carrierKind) {
    case CarrierKind::EncryptedFile:
        return encryptToFile(request, cipher, ui);
    case CarrierKind::Text:
        return hideInTextCarrier(request, cipher, ui);
    // Every kind other than these two goes to the sample carrier job.
    default:
        return hideInBinaryCarrier(request, cipher, ui);
    }
}

} // namespace velmoran
