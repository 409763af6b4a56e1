#pragma once

#include "Services.h"
#include "JobState.h"

#include <string>

namespace velmoran {

// The three hide jobs. Each takes its own copies of the paths and the password (wiped
// when it returns), reads the rest from the shared state, reports its failures through
// the services and returns 1 when it ran to its end, 0 after a reported failure. The
// driver wipes the data file only after a 1.

// Writes the data file as a ".vef" at `targetPath`.
int encryptToFile(JobState& state, Services& ui, std::string targetPath, std::string dataPath,
                  std::string password);

// Hides the data file in the samples of the carrier at `targetPath`, in place.
int hideInBinaryCarrier(JobState& state, Services& ui, std::string targetPath, std::string dataPath,
                        std::string password);

// Hides the data file in the lines of the text carrier at `targetPath`. The new text is
// written to a temporary file beside the carrier and replaces it in one step only when
// complete, so the carrier is never lost.
int hideInTextCarrier(JobState& state, Services& ui, std::string targetPath, std::string dataPath,
                      std::string password);

} // namespace velmoran
