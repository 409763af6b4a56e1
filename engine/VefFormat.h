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

// True when `path` contains ".vef" anywhere, in any letter case.
bool hasVefName(const std::string& path);

} // namespace velmoran
