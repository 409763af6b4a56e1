#pragma once

#include "File.h"
#include "Services.h"

#include <cstdint>
#include <string>
#include <sys/stat.h>

namespace velmoran::format2 {

class CompressedSpool;

// Steps the format-2 hide jobs share.

// Opens the data file and checks that it still has the length chosen on the pages.
bool openData(const std::string& path, std::int64_t expected, MessageId openFailedMessage, Services& ui, File& out);

// Compresses the data file once into `spool`, beside the carrier; reports a failure.
bool fillSpool(CompressedSpool& spool, File& data, std::uint64_t size, const std::string& dataPath,
               const std::string& carrierPath, Services& ui);

// Opens the carrier at `targetPath` for reading, with its status; reports a failure,
// naming `openFailedMessage`.
bool openCarrier(const std::string& targetPath, MessageId openFailedMessage, Services& ui, File& carrier,
                 struct stat& status);

// A file that could not be read or written, with the reason.
void reportReadFailed(Services& ui, const std::string& path, const std::string& why);
void reportWriteFailed(Services& ui, const std::string& path);

} // namespace velmoran::format2
