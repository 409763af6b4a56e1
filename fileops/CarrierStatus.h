#pragma once

#include <string>
#include <sys/types.h>
#include <time.h>

namespace velmoran {

// The file status kept across a hide job when the user asks to keep the carrier's date
// and time: both times with their nanoseconds, and the permission bits. Linux cannot set
// a creation time, so none is kept.
struct CarrierStatus {
    bool saved = false;
    timespec accessTime{};
    timespec modifyTime{};
    mode_t permissions = 0;
};

// Reads the status of the file `path` names (following links). `saved` stays false when
// the file cannot be examined; restoring such a status changes nothing.
CarrierStatus saveCarrierStatus(const std::string& path);

// Gives the file `path` names the saved times and permission bits again, also when the
// file is a new one that replaced the carrier. True when everything saved was set back.
bool restoreCarrierStatus(const std::string& path, const CarrierStatus& status);

} // namespace velmoran
