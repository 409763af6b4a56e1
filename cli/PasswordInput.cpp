/*
 * Gets a password from one source, in a fixed precedence: a --password-file, then
 * --password-stdin, then a hidden prompt when the services are interactive, and otherwise a usage
 * error. Read failures go through lineFailure, which shows the reason and yields the failed
 * status. A successful read is then checked by the rules of its use, and only the terminal
 * supplies a separate confirmation.
 */
#include "PasswordInput.h"

#include "InputChecks.h"
#include "LineInput.h"
#include "MessageIds.h"
#include "Messages.h"
#include "SecureMemory.h"

#include <fcntl.h>
#include <unistd.h>

namespace velmoran::cli {
namespace {

// Longest password line taken; a longer first line is refused rather than cut.
constexpr std::size_t kPasswordLimit = 4096;

// Only TooLong gets its own message, which quotes the limit; Failed and End both report the source
// as unreadable.
int lineFailure(TerminalServices& ui, LineRead result, const std::string& source)
{
    if (result == LineRead::TooLong)
        ui.showMessage(msg::kCliPasswordTooLong,
                       formatMessage(msg::kCliPasswordTooLong, static_cast<int>(kPasswordLimit)), kJobMessage);
    else
        ui.showMessage(msg::kCliPasswordUnreadable, formatMessage(msg::kCliPasswordUnreadable, source), kJobMessage);
    return kExitFailed;
}

// The first line of a file; the file may be a pipe (a shell's process substitution).
int readFromFile(const std::string& path, TerminalServices& ui, std::string& password)
{
    // O_CLOEXEC keeps the descriptor from being inherited across an exec.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return lineFailure(ui, LineRead::Failed, path);
    const LineRead result = readLine(fd, password, kPasswordLimit);
    ::close(fd);
    // Anything short of Done fails, including an empty file (End).
    return result == LineRead::Done ? kExitDone : lineFailure(ui, result, path);
}

int readFromTerminal(TerminalServices& ui, PasswordUse use, std::string& password, std::string& confirmation)
{
    const MessageId prompt = use == PasswordUse::Choose ? msg::kEnterPasswordLabel : msg::kPasswordLabel;
    // The terminal prompt applies its own answer limit, not kPasswordLimit, and any false return
    // is reported as End.
    if (!ui.promptHidden(loadString(prompt), password))
        return lineFailure(ui, LineRead::End, "the terminal");
    if (use == PasswordUse::Choose && !ui.promptHidden(loadString(msg::kReenterPasswordLabel), confirmation))
        return lineFailure(ui, LineRead::End, "the terminal");
    return kExitDone;
}

} // namespace

int readPassword(const CommonOptions& options, TerminalServices& ui, PasswordUse use, std::string& password)
{
    std::string confirmation;
    // Wipes the second typed entry on every return path.
    StringWiper wipeConfirmation(confirmation);
    int status = kExitDone;
    bool typed = false;
    if (!options.passwordFile.empty()) {
        status = readFromFile(options.passwordFile, ui, password);
    } else if (options.passwordStdin) {
        const LineRead result = readLine(STDIN_FILENO, password, kPasswordLimit);
        status = result == LineRead::Done ? kExitDone : lineFailure(ui, result, "standard input");
    } else if (ui.interactive()) {
        status = readFromTerminal(ui, use, password, confirmation);
        typed = true;
    } else {
        showMessage(ui, msg::kCliPasswordNeeded);
        return kExitUsage;
    }
    if (status != kExitDone)
        return status;

    // A password read from a file or a pipe is its own confirmation.
    const MessageId refused = use == PasswordUse::Choose ? checkNewPassword(password, typed ? confirmation : password)
                                                         : (password.empty() ? msg::kPasswordEmpty : msg::kNone);
    // refused holds the message of the first broken rule, or kNone. For Enter the empty check is
    // needed here because readLine returns Done with an empty line for a bare newline.
    if (refused != msg::kNone) {
        showMessage(ui, refused);
        return kExitFailed;
    }
    return kExitDone;
}

} // namespace velmoran::cli
