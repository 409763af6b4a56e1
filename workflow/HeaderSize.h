#pragma once

#include "MessageIds.h"

#include <cstdint>
#include <string_view>

namespace velmoran {

// How a typed header size of an unsupported carrier is read. The wizard's two pages keep the
// readings their users know; the command line takes nothing but a plain decimal number.
enum class HeaderSizeReading {
    LeadingDigits, // the unhide page: the leading digits count ("12abc" is 12, none is 0);
                   // a number beyond 64 bits is the largest, which the range check refuses
    WholeNumber,   // the hide page and the command line: decimal digits and nothing else
                   // (no sign, no blank, no hexadecimal); beyond 64 bits is not a number
};

struct HeaderSizeEntry {
    enum class Status { Size, Empty, NotANumber, BeyondCarrier };
    Status status = Status::Empty;
    std::int64_t size = 0; // the header size when status is Size
};

// Reads `text` as the header size of a carrier of carrierSize bytes: a size must leave at
// least one byte of the carrier after it.
HeaderSizeEntry readHeaderSize(std::string_view text, HeaderSizeReading reading, std::int64_t carrierSize);

// The wizard's message for an entry: emptyMessage (each page has its own) when nothing was
// typed, 189 for anything but a size, msg::kNone for a size.
MessageId headerSizeMessage(const HeaderSizeEntry& entry, MessageId emptyMessage);

} // namespace velmoran
