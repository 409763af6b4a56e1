/*
 * Adds the lower-case ".vef" extension to names: always to a data file's default name, and to a
 * user's name only when no letter case of it ends the name already.
 */
#include "EncryptedName.h"

#include "Ascii.h"
#include "FormatConstants.h"

namespace velmoran {

std::string defaultEncryptedFileName(const std::string& dataFileName)
{
    return dataFileName + std::string(kVefExtension);
}

std::string withVefExtension(const std::string& name)
{
    if (endsWithIgnoringAsciiCase(name, kVefExtension))
        return name;
    return name + std::string(kVefExtension);
}

} // namespace velmoran
