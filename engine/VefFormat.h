#pragma once

#include <cstdint>
#include <string>

namespace velmoran {

enum class VefHeaderStatus {
    Valid,
    OpenFailed,
    NotVef,       // the type tag with its 0 byte is not there
    WrongVersion, // a ".vef" of a version this program cannot read
};

struct VefHeaderCheck {
    VefHeaderStatus status = VefHeaderStatus::OpenFailed;
    std::uint8_t major = 0; // the version found, for the message
    std::uint8_t minor = 0;
};

// Checks the 24-byte header of a ".vef": the type tag including its 0 byte, then
// version 1.0 or 2.0. Reads nothing else.
VefHeaderCheck checkVefHeader(const std::string& path);

// True when the file's own name (the last component of `path`) ends in ".vef", in any
// letter case. A folder named "x.vef.d" or a name such as "trip.vef.bmp" does not count.
bool hasVefName(const std::string& path);

// True when the file to unhide from is a ".vef": it starts with the type tag, whatever its
// name, or its own name ends in ".vef" (checkVefHeader then says what is wrong with it).
bool isVefSource(const std::string& path);

} // namespace velmoran
