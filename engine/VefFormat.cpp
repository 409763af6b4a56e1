#include "VefFormat.h"

#include "File.h"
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
    result.status = result.major == kVefFormatMajor && result.minor == kVefFormatMinor ? VefHeaderStatus::Valid
                                                                                        : VefHeaderStatus::WrongVersion;
    return result;
}

bool hasVefName(const std::string& path)
{
    static constexpr std::string_view ext = ".vef";
    const std::string_view name = std::string_view(path).substr(path.find_last_of('/') + 1);
    // A name that is only the extension is a hidden file without one.
    if (name.size() <= ext.size())
        return false;
    return std::equal(ext.begin(), ext.end(), name.end() - static_cast<std::ptrdiff_t>(ext.size()),
                      [](char e, char c) { return std::tolower(static_cast<unsigned char>(c)) == e; });
}

bool isVefSource(const std::string& path)
{
    if (hasVefName(path))
        return true;
    const VefHeaderStatus status = checkVefHeader(path).status;
    return status == VefHeaderStatus::Valid || status == VefHeaderStatus::WrongVersion;
}

} // namespace velmoran
