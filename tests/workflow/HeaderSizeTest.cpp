// The header size of an unsupported carrier as each front end reads it: the wizard's unhide
// page takes the leading digits, its hide page and the command line take decimal digits and
// nothing else; every reading refuses a size that leaves no sample.
#include "HeaderSize.h"
#include "MessageIds.h"

#include <gtest/gtest.h>

namespace velmoran {
namespace {

using Status = HeaderSizeEntry::Status;
constexpr std::int64_t kCarrier = 1000;

TEST(HeaderSize, EachReadingTakesWhatItsUsersType)
{
    struct Case {
        const char* text;
        HeaderSizeReading reading;
        Status status;
        std::int64_t size;
    };
    constexpr auto kLeading = HeaderSizeReading::LeadingDigits;
    constexpr auto kWhole = HeaderSizeReading::WholeNumber;
    const Case cases[] = {
        {"", kWhole, Status::Empty, 0},
        {"", kLeading, Status::Empty, 0},
        {"44", kWhole, Status::Size, 44},
        {"0", kWhole, Status::Size, 0},
        {"999", kWhole, Status::Size, 999},
        {"0044", kWhole, Status::Size, 44}, // decimal, not octal
        {"1000", kWhole, Status::BeyondCarrier, 0},
        {"-1", kWhole, Status::NotANumber, 0},
        {"+4", kWhole, Status::NotANumber, 0},
        {"0x2c", kWhole, Status::NotANumber, 0},
        {" 44", kWhole, Status::NotANumber, 0},
        {"44 ", kWhole, Status::NotANumber, 0},
        {"12abc", kWhole, Status::NotANumber, 0},
        {"1e3", kWhole, Status::NotANumber, 0},
        {"99999999999999999999", kWhole, Status::NotANumber, 0}, // beyond 64 bits
        {"12abc", kLeading, Status::Size, 12},
        {"abc", kLeading, Status::Size, 0},
        {"-1", kLeading, Status::Size, 0},
        {"99999999999999999999", kLeading, Status::BeyondCarrier, 0},
        {"1000", kLeading, Status::BeyondCarrier, 0},
    };
    for (const Case& c : cases) {
        const HeaderSizeEntry entry = readHeaderSize(c.text, c.reading, kCarrier);
        EXPECT_EQ(entry.status, c.status) << '"' << c.text << '"';
        EXPECT_EQ(entry.size, c.size) << '"' << c.text << '"';
    }
}

TEST(HeaderSize, TheWizardShowsItsPagesMessages)
{
    EXPECT_EQ(headerSizeMessage({Status::Size, 44}, msg::kHeaderSizeEmpty), msg::kNone);
    EXPECT_EQ(headerSizeMessage({Status::Empty, 0}, msg::kHeaderSizeEmpty), msg::kHeaderSizeEmpty);
    EXPECT_EQ(headerSizeMessage({Status::Empty, 0}, msg::kUnhideHeaderSizeEmpty), msg::kUnhideHeaderSizeEmpty);
    EXPECT_EQ(headerSizeMessage({Status::NotANumber, 0}, msg::kHeaderSizeEmpty), msg::kHeaderSizeInvalid);
    EXPECT_EQ(headerSizeMessage({Status::BeyondCarrier, 0}, msg::kHeaderSizeEmpty), msg::kHeaderSizeInvalid);
}

} // namespace
} // namespace velmoran
