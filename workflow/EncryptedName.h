#pragma once

#include <string>

namespace velmoran {

// How both front ends name the ".vef" they write. The extension is always added in lower
// case, the one the desktop's file type is registered for.

// The name a new ".vef" gets unless the user names it: the data file's name and ".vef".
std::string defaultEncryptedFileName(const std::string& dataFileName);

// The name as the user gave it, with ".vef" added unless it already ends in ".vef" in
// any letter case.
std::string withVefExtension(const std::string& name);

} // namespace velmoran
