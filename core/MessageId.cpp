/*
 * Writes a MessageId as its bare entry number, such as 1105.
 */
#include "MessageId.h"

#include <ostream>

namespace velmoran {

std::ostream& operator<<(std::ostream& out, MessageId id)
{
    return out << messageNumber(id);
}

} // namespace velmoran
