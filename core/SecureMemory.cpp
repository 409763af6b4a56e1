#include "SecureMemory.h"

#include <cstring>

namespace velmoran {

void secureZero(void* data, std::size_t size)
{
    if (data != nullptr && size > 0)
        explicit_bzero(data, size);
}

void wipeString(std::string& s)
{
    // Fill the whole capacity, not only the length: a string that once held a longer
    // password may still carry its tail beyond the current length.
    s.resize(s.capacity());
    secureZero(s.data(), s.size());
    s.clear();
}

} // namespace velmoran
