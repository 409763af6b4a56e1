#include "VefFormat.h"

#include "File.h"
#include "Format2Constants.h"
#include "FormatConstants.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace velmoran {

VefHeaderCheck checkVefHeader(const std::string& path)
{
    VefHeaderCheck result;
    File file = File::openForReading(path);
    if (!file.valid())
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
    static constexpr std::string_view ext = ".vef";
    const auto it = std::search(path.begin(), path.end(), ext.begin(), ext.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
    });
    return it != path.end();
}

} // namespace velmoran
