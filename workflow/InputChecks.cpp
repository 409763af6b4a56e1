/*
 * Validates page inputs and maps lower-layer outcomes to message ids, where kNone means the input
 * passes. The password, header-size and ".vef" checks only compare values. probePasswordNeed and
 * openHiddenFile read the carrier through StrongFormat and update the shared JobState.
 */
#include "InputChecks.h"

#include "FormatConstants.h"
#include "MessageIds.h"
#include "Messages.h"
#include "StrongFormat.h"

namespace velmoran {
namespace {

constexpr std::size_t kMinPasswordCharacters = 5;

// Characters as the user typed them: every UTF-8 byte that does not continue a character.
std::size_t characterCount(const std::string& text)
{
    std::size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace

MessageId checkNewPassword(const std::string& password, const std::string& confirmation)
{
    // The mismatch is tested first, so a short pair that also differs gets the mismatch message.
    if (password != confirmation)
        return msg::kPasswordsDiffer;
    if (characterCount(password) < kMinPasswordCharacters)
        return msg::kPasswordTooShort;
    return msg::kNone;
}

MessageId checkUnhidePassword(const JobState& state, const std::string& password)
{
    return state.doEncrypt && password.empty() ? msg::kPasswordEmpty : msg::kNone;
}

MessageId checkHeaderSize(std::int64_t headerSize, std::int64_t carrierSize)
{
    // A size must be at most carrierSize-1. A 100-byte carrier accepts 0 through 99 and refuses
    // 100; a carrier of 0 bytes refuses every size.
    return headerSize < 0 || headerSize >= carrierSize ? msg::kHeaderSizeInvalid : msg::kNone;
}

MessageId vefHeaderMessage(const VefHeaderCheck& check)
{
    switch (check.status) {
    case VefHeaderStatus::Valid:
        return msg::kNone;
    case VefHeaderStatus::OpenFailed:
        return msg::kUnhideFileUnreadable;
    case VefHeaderStatus::NotVef:
        return msg::kNotAVefFile;
    case VefHeaderStatus::WrongVersion:
        return msg::kVefVersionUnsupported;
    }
    // Reached only for a status outside the listed values, which falls back to the not-a-vef
    // message.
    return msg::kNotAVefFile;
}

std::string vefHeaderMessageText(const VefHeaderCheck& check)
{
    const MessageId id = vefHeaderMessage(check);
    if (id != msg::kVefVersionUnsupported)
        return loadString(id);
    return formatMessage(id, static_cast<int>(check.major), static_cast<int>(check.minor),
                         static_cast<int>(kVefFormatMajor), static_cast<int>(kVefFormatMinor));
}

MessageId probePasswordNeed(JobState& state)
{
    const auto check = probeCheckValue(state);
    if (!check)
        return msg::kCarrierOpenFailed;
    state.doEncrypt = *check != kNoPasswordCheck;
    // A format-2 frame has no check value: its first bits read as 42 in about one carrier
    // in 256. Only a frame whose first block opens without a password needs none.
    if (!state.doEncrypt && !readsWithoutPassword(state))
        state.doEncrypt = true;

    return msg::kNone;
}

MessageId hiddenHeaderMessage(HiddenHeaderOutcome outcome)
{
    switch (outcome) {
    case HiddenHeaderOutcome::Done:
        return msg::kNone;
    case HiddenHeaderOutcome::OpenFailed:
        return msg::kUnhideSourceOpenFailed;
    case HiddenHeaderOutcome::WrongPassword:
        return msg::kWrongPassword;
    case HiddenHeaderOutcome::Damaged:
        return msg::kDamagedOrWrongPassword;
    case HiddenHeaderOutcome::KeyUnavailable:
        return msg::kStrongFormatUnavailable;
    }
    return msg::kDamagedOrWrongPassword;
}

MessageId openHiddenFile(JobState& state, const std::string& password)
{
    return hiddenHeaderMessage(readAnyHiddenHeader(state, password));
}

} // namespace velmoran
