/*
 * Collects the refusals and questions that the commands share. Each helper returns nothing when
 * the caller should go on, or an exit status that the caller returns at once. makeServices decides
 * from the terminals and the common options whether questions may be asked. Without a terminal, a
 * question that has no answer from an option becomes kExitUsage. settleUnsupported writes the
 * carrier's bit depth and header size into JobState, taken from the options or asked through
 * askGeometry, and then checks the header against the carrier size already held in the state.
 */
#include "CommandSupport.h"

#include "FileSystem.h"
#include "HeaderSize.h"
#include "InputChecks.h"
#include "MessageIds.h"
#include "Messages.h"
#include "SampleWidths.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace velmoran::cli {
namespace {

constexpr MessageStyle kQuestion{MessageCaption::Title, MessageIcon::Question};

// The decimal value of the leading digits of a typed bit depth ("16 bits" is 16, no digits
// is 0); nothing when it does not fit.
std::optional<std::int64_t> leadingNumber(const std::string& text)
{
    // The loop stops at the first non-digit, so "16 bits" gives 16 and "x16" gives 0. The bound is
    // tested before each step, so value*10+9 never overflows int64.
    std::int64_t value = 0;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        if (value > (INT64_MAX - 9) / 10)
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A header size that leaves no sample: the message gives the range from the carrier's length.
int refuseHeaderBeyondCarrier(const JobState& state, TerminalServices& ui)
{
    // The largest allowed header leaves one byte of carrier: a 1000-byte carrier gives 999. An
    // empty carrier shows 0 rather than -1.
    const std::int64_t largest = state.carrierSize > 0 ? state.carrierSize - 1 : 0;
    ui.showMessage(msg::kCliHeaderSizeBeyondCarrier,
                   formatMessage(msg::kCliHeaderSizeBeyondCarrier, std::to_string(largest), state.carrierPath,
                                 std::to_string(state.carrierSize)),
                   kJobMessage);
    return kExitFailed;
}

std::optional<int> askGeometry(JobState& state, TerminalServices& ui, MessageId headerEmptyId)
{
    std::string line;
    // When the prompt yields no line, the run ends with kExitFailed and nothing is written to the
    // state.
    if (!ui.promptLine(loadString(msg::kAskBitDepth) + " (8, 16, 24, 32)", line))
        return kExitFailed;
    const auto bits = leadingNumber(line);
    // Numbers of 1000 or more, and numbers too large for int64, are shown in the message as 0. For
    // example "12" shows 12, while "99999" shows 0.
    if (!bits || !isSampleWidth(static_cast<int>(*bits))) {
        const int shown = bits && *bits < 1000 ? static_cast<int>(*bits) : 0;
        ui.showMessage(msg::kSampleWidthUnsupported, formatMessage(msg::kSampleWidthUnsupported, shown), kJobMessage);
        return kExitFailed;
    }
    if (!ui.promptLine(loadString(msg::kAskHeaderSize), line))
        return kExitFailed;
    // Unlike the --header option, this entry is read against the carrier's own size, so
    // BeyondCarrier can come back here.
    const HeaderSizeEntry header = readHeaderSize(line, HeaderSizeReading::WholeNumber, state.carrierSize);
    switch (header.status) {
    case HeaderSizeEntry::Status::Empty:
        return refuse(ui, headerEmptyId);
    case HeaderSizeEntry::Status::NotANumber:
        ui.showMessage(msg::kCliHeaderSizeNotANumber, formatMessage(msg::kCliHeaderSizeNotANumber, line), kJobMessage);
        return kExitFailed;
    case HeaderSizeEntry::Status::BeyondCarrier:
        return refuseHeaderBeyondCarrier(state, ui);
    case HeaderSizeEntry::Status::Size:
        break;
    }
    // The geometry is stored only after both answers pass, so any refusal leaves the state as it
    // was.
    state.carrierBits = static_cast<std::uint8_t>(*bits);
    state.carrierHeaderSize = header.size;
    return std::nullopt;
}

} // namespace

TerminalServices makeServices(const CommonOptions& options)
{
    // When standard input carries the password, it is not used for answers as well.
    const bool interactive = ::isatty(STDIN_FILENO) == 1 && !options.passwordStdin;
    const bool progress = ::isatty(STDERR_FILENO) == 1 && !options.quiet;
    return TerminalServices(interactive, progress);
}

std::optional<int> refuse(TerminalServices& ui, MessageId id)
{
    if (id == msg::kNone)
        return std::nullopt;
    showMessage(ui, id);
    return kExitFailed;
}

std::optional<int> refuseFile(TerminalServices& ui, MessageId id, const std::string& path)
{
    // errno is saved before anything else, because the message calls that follow may change it
    // before strerror formats it.
    const int reason = errno;
    if (id == msg::kNone)
        return std::nullopt;
    showMessage(ui, id);
    // Only these messages concern opening or creating the file. For any other refusal, errno is
    // not shown and no second line appears.
    const bool opening = id == msg::kDataFileUnreadable || id == msg::kCarrierNotWritable ||
                         id == msg::kUnhideFileUnreadable || id == msg::kUnhideSourceOpenFailed;
    const bool creating = id == msg::kRestoreFileCreateFailed;
    if (opening || creating) {
        const MessageId line = opening ? msg::kCliCannotOpen : msg::kCliCannotCreate;
        ui.say(formatMessage(line, path, std::strerror(reason)));
    }
    return kExitFailed;
}

std::optional<int> settleUnsupported(JobState& state, TerminalServices& ui, const GeometryOptions& geometry,
                                     MessageId questionId, MessageId headerEmptyId)
{
    if (geometry.given()) {
        state.carrierBits = static_cast<std::uint8_t>(geometry.bits);
        state.carrierHeaderSize = geometry.header;
    } else if (ui.interactive()) {
        // A No answer ends the run as a failure, not as a usage error.
        if (!ui.askYesNo(questionId, formatMessage(questionId, state.carrierPath), kQuestion))
            return kExitFailed;
        if (const auto stop = askGeometry(state, ui, headerEmptyId))
            return stop;
    } else {
        showMessage(ui, msg::kCliAnswerGeometry);
        return kExitUsage;
    }
    // The header is checked against the carrier size on every route, including --bits/--header
    // values, which the parser bounded only by int64.
    if (checkHeaderSize(state.carrierHeaderSize, state.carrierSize) != msg::kNone)
        return refuseHeaderBeyondCarrier(state, ui);
    return std::nullopt;
}

std::optional<int> confirmOverwrite(TerminalServices& ui, const std::string& path, bool force)
{
    // There is nothing to confirm when --force was given or the file does not exist yet.
    if (force || !fileExists(path))
        return std::nullopt;
    if (ui.interactive()) {
        if (ui.askYesNo(msg::kAskOverwriteFile, loadString(msg::kAskOverwriteFile), kPageMessage))
            return std::nullopt;
        return kExitFailed;
    }
    // Without a terminal the question cannot be asked, so the message names the path and the run
    // ends with kExitUsage.
    ui.showMessage(msg::kCliAnswerOverwrite, formatMessage(msg::kCliAnswerOverwrite, path), kJobMessage);
    return kExitUsage;
}

int refusedStatus(const TerminalServices& ui)
{
    // The usage status applies only when the services record that a question went unanswered.
    return ui.unanswered() ? kExitUsage : kExitFailed;
}

} // namespace velmoran::cli
