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
    const std::string_view name = std::string_view(path).substr(path.find_last_of('/') + 1);
    // A name that is only the extension is a hidden file without one.
    return name.size() > kVefExtension.size() && endsWithIgnoringAsciiCase(name, kVefExtension);
}

bool isVefSource(const std::string& path)
{
    if (hasVefName(path))
        return true;
    const VefHeaderStatus status = checkVefHeader(path).status;
    return status == VefHeaderStatus::Valid || status == VefHeaderStatus::WrongVersion;
}

} // namespace velmoran
