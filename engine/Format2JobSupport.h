#pragma once

#include "File.h"
#include "HideJobs.h"
#include "Services.h"

#include <cstdint>
#include <string>
#include <sys/stat.h>

namespace velmoran::format2 {

class CompressedSpool;

// Steps the format-2 hide jobs share.

// Opens the request's data file, checks its length and compresses it once into `spool`,
// beside the carrier; reports a failure, naming `openFailedMessage` when the data file
// cannot be opened.
bool spoolData(const HideRequest& request, MessageId openFailedMessage, Services& ui, CompressedSpool& spool);

// Opens the carrier at `targetPath` for reading, with its status; reports a failure,
// naming `openFailedMessage`.
bool openCarrier(const std::string& targetPath, MessageId openFailedMessage, Services& ui, File& carrier,
                 struct stat& status);

// A file that could not be read or written, with the reason.
void reportReadFailed(Services& ui, const std::string& path, const std::string& why);
void reportWriteFailed(Services& ui, const std::string& path);

} // namespace velmoran::format2
