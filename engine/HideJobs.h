#pragma once

#include "CarrierKind.h"
#include "CipherState.h"
#include "JobResult.h"
#include "JobState.h"
#include "SampleLayout.h"
#include "Services.h"

#include <cstdint>
#include <string>

namespace velmoran {

// What a hide job is asked to do: its own copies of the paths and the password, wiped
// when the request goes, and the figures the pages settled.
struct HideRequest {
    std::string targetPath; // the carrier to hide in, or the ".vef" to write
    std::string dataPath;
    std::string dataFileName; // the name recorded in the frame
    std::string password;     // empty: the data is compressed only
    bool encrypt = false;
    std::int64_t dataSize = 0; // the data file's length when it was checked; another length is refused
    CarrierKind carrierKind = CarrierKind::None;
    int carrierBits = 0;
    std::int64_t carrierHeaderSize = 0;
    std::int64_t carrierSize = 0; // bytes; for a text carrier its line count
    SampleLayout carrierSamples;  // the sample runs by the carrier's own headers, where they were read

    ~HideRequest();
};

// The request the state describes: the carrier (or ".vef") at carrierPath.
HideRequest hideRequestFor(const JobState& state);

// The three hide jobs. Each continues the keystream in `cipher`, reports its failures
// through the services and says whether it ran to its end; the driver wipes the data
// file only after JobResult::Done.

// Writes the data file as a ".vef" at the target.
JobResult encryptToFile(const HideRequest& request, CipherState& cipher, Services& ui);

// Hides the data file in the samples of the carrier: into a copy beside it that replaces it
// in one rename once complete, or in place when the carrier has several hard links.
JobResult hideInBinaryCarrier(const HideRequest& request, CipherState& cipher, Services& ui);

// Hides the data file in the lines of the text carrier. The new text is written to a
// temporary file beside the carrier and replaces it in one step only when complete, so
// the carrier is never lost; a carrier with several hard links gets the complete new text
// written over its own.
JobResult hideInTextCarrier(const HideRequest& request, CipherState& cipher, Services& ui);

// The job for the request's carrier kind: encryptToFile for a ".vef", hideInTextCarrier
// for a text carrier, hideInBinaryCarrier otherwise.
JobResult runHideJobFor(const HideRequest& request, CipherState& cipher, Services& ui);

} // namespace velmoran
