#pragma once

#include <string>
#include <vector>

namespace velmoran {

// The text of string-table entry `id`; an empty string for a number the table does not hold.
std::string loadString(int id);

// The numbers the table holds, in table order; lets a check confirm that the table stays sorted.
std::vector<int> stringTableIds();

} // namespace velmoran
