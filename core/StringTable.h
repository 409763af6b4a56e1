#pragma once

#include <string>

namespace velmoran {

// The text of string-table entry `id`; an empty string for a number the table does not hold.
std::string loadString(int id);

} // namespace velmoran
