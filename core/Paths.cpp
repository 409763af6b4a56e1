/*
 * Splits a path at its last '/' into the name after it and the folder before it.
 */
#include "Paths.h"

namespace velmoran {

std::string fileNameOf(std::string_view path)
{
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string folderOf(std::string_view path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return ".";
    // "/a" lies in the root folder, not in an empty one.
    if (slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

} // namespace velmoran
