#pragma once

#include "ReplacementFile.h"
#include "Services.h"

#include <string>
#include <sys/stat.h>

namespace velmoran {

// Puts the new carrier written to `temp` in the place of the carrier at `targetPath`, whose
// status is `carrier`: the new file gets its permissions (and owner, where we may set it),
// goes to the disk and is renamed over it. False, after telling the user why, on a failure;
// the carrier is then as it was, except when the rename happened but its folder could not
// be flushed, which is reported as a failed write of the carrier itself.
bool replaceCarrier(ReplacementFile& temp, const struct stat& carrier, const std::string& targetPath, Services& ui);

} // namespace velmoran
