#include "VefFormat.h"

#include "Ascii.h"
#include "File.h"
#include "Format2Constants.h"
#include "FormatConstants.h"

#include <cstring>

namespace velmoran {

VefHeaderCheck checkVefHeader(const std::string& path)
{
    VefHeaderCheck result;
    File file = File::openForReading(path);
    if (!file.isOpen())
        return result;
    std::uint8_t header[kVefHeaderSize];
    const std::int64_t got = file.read(header, kVefHeaderSize);
    if (got < 0)
        return result;
    if (static_cast<std::size_t>(got) < kVefTypeTag.size() ||
        std::memcmp(header, kVefTypeTag.data(), kVefTypeTag.size()) != 0 ||
        static_cast<std::size_t>(got) < kVefHeaderSize) {
        result.status = VefHeaderStatus::NotVef;
        return result;
    }
    result.major = header[kVefTypeTag.size()];
    result.minor = header[kVefTypeTag.size() + 1];
    const bool known = (result.major == kVefFormatMajor && result.minor == kVefFormatMinor) ||
                       (result.major == format2::kVefMajor && result.minor == format2::kVefMinor);
    result.status = known ? VefHeaderStatus::Valid : VefHeaderStatus::WrongVersion;
    return result;
}

bool hasVefName(const std::string& path)
{
    return containsIgnoringAsciiCase(path, kVefExtension);
}

} // namespace velmoran
