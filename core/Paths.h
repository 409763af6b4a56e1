#pragma once

#include <string>
#include <string_view>

namespace velmoran {

// The part of a path after its last '/': the name a file is recorded and shown under.
std::string fileNameOf(std::string_view path);

// The part of a path before its last '/' ("." when there is none, "/" for the root).
std::string folderOf(std::string_view path);

} // namespace velmoran
