#pragma once

#include <iosfwd>

namespace velmoran {

// The number of a string-table entry as code hands it around. A type of its own, so that a
// message cannot be taken for a size, a count or a page number, and "no message" has a name,
// msg::kNone, in place of a 0 that every caller had to know about. The names of the entries
// are in MessageIds.h.
enum class MessageId : int {};

// The entry's number: for the string table, and for whatever prints a message's number.
constexpr int messageNumber(MessageId id)
{
    return static_cast<int>(id);
}

// Prints the number, so that a failed comparison of two messages says which they were.
std::ostream& operator<<(std::ostream& out, MessageId id);

namespace msg {

// No message: what a check returns when its input passes. The string table has no entry 0.
inline constexpr MessageId kNone{};

} // namespace msg

} // namespace velmoran
