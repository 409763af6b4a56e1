/*
 * Turns a typed header size into a status and a value, and maps that status to the wizard's
 * message. readHeaderSize scans the leading decimal digits with readDigits. Under WholeNumber it
 * refuses trailing characters or overflow; under LeadingDigits it clamps an overflow to the int64
 * maximum, which checkHeaderSize then refuses. Any value the carrier cannot take becomes
 * BeyondCarrier.
 */
#include "HeaderSize.h"

#include "InputChecks.h"
#include "MessageIds.h"

#include <limits>

namespace velmoran {
namespace {

constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value of the digits at the start of `text`, and how many there were; false when the
// value does not fit in 64 bits.
bool readDigits(std::string_view text, std::int64_t& value, std::size_t& count)
{
    value = 0;
    for (count = 0; count < text.size() && isDigit(text[count]); ++count) {
        const int digit = text[count] - '0';
        // The check runs before multiplying, so value*10+digit never passes the maximum. With
        // value at max/10 (922337203685477580), digit 8 gives (max-8)/10 = 922337203685477579,
        // which is below value, so it returns false. Digit 7 is accepted and gives exactly the
        // maximum.
        if (value > (kLargest - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    return true;
}

} // namespace

HeaderSizeEntry readHeaderSize(std::string_view text, HeaderSizeReading reading, std::int64_t carrierSize)
{
    using Status = HeaderSizeEntry::Status;
    if (text.empty())
        return {Status::Empty, 0};
    std::int64_t value = 0;
    std::size_t digits = 0;
    const bool fits = readDigits(text, value, digits);
    // Under WholeNumber, "12abc" has 2 digits against 5 characters, so it is NotANumber. Under
    // LeadingDigits it goes on as 12, and "abc" reads as 0.
    if (reading == HeaderSizeReading::WholeNumber && (!fits || digits != text.size()))
        return {Status::NotANumber, 0};
    if (!fits)
        value = kLargest;
    if (checkHeaderSize(value, carrierSize) != msg::kNone)
        return {Status::BeyondCarrier, 0};
    return {Status::Size, value};
}

MessageId headerSizeMessage(const HeaderSizeEntry& entry, MessageId emptyMessage)
{
    switch (entry.status) {
    case HeaderSizeEntry::Status::Size:
        return msg::kNone;

    case HeaderSizeEntry::Status::Empty:
        return emptyMessage;
    case HeaderSizeEntry::Status::NotANumber:
    case HeaderSizeEntry::Status::BeyondCarrier:
        break;
    }
    return msg::kHeaderSizeInvalid;
}

} // namespace velmoran
