#pragma once

#include "MessageId.h"

#include <string>
#include <vector>

namespace velmoran {

// The text of string-table entry `id`; an empty string for a number the table does not hold
// (msg::kNone among them).
std::string loadString(MessageId id);

// The entries the table holds, in table order; lets a check confirm that the table stays sorted.
std::vector<MessageId> stringTableIds();

} // namespace velmoran
