/*
 * Puts the job's services on a terminal. Messages and progress lines go to standard error, and say
 * and note first end any drawn bar so text never lands on its line. Questions are answered from
 * presets, then hints, then typed replies. Starting and finishing the job steps arms and disarms
 * the interrupt handler, and stopRequested reports whether a signal was noted.
 */
#include "TerminalServices.h"

#include "CliWording.h"
#include "Interrupt.h"
#include "LineInput.h"
#include "MessageIds.h"
#include "Messages.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace velmoran::cli {
namespace {

constexpr const char* kPrefix = "velmoran-cli: ";
// Longest reply to a question or prompt; a longer line makes the prompt return false.
constexpr std::size_t kAnswerLimit = 256;

} // namespace

TerminalServices::TerminalServices(bool interactive, bool showProgress)
    : interactive_(interactive), showProgress_(showProgress), progress_(stderr)
{
}

void TerminalServices::presetAnswer(MessageId id, Answer answer)
{
    presets_[id] = answer;
}

void TerminalServices::hintFor(MessageId id, MessageId hintMessageId)
{
    hints_[id] = hintMessageId;
}

void TerminalServices::say(const std::string& text)
{
    progress_.end();
    std::fprintf(stderr, "%s%s\n", kPrefix, text.c_str());
}

void TerminalServices::note(const std::string& text)
{
    progress_.end();
    std::fprintf(stderr, "%s\n", text.c_str());
}

bool TerminalServices::promptLine(const std::string& prompt, std::string& line)
{
    std::fprintf(stderr, "%s ", prompt.c_str());
    std::fflush(stderr);
    // Created after the prompt is flushed, so signals get through only while reading; its
    // destructor restores the previous mask.
    const AnswerableInterrupts waiting;
    return readLine(STDIN_FILENO, line, kAnswerLimit) == LineRead::Done;
}

bool TerminalServices::promptHidden(const std::string& prompt, std::string& line)
{
    std::fprintf(stderr, "%s ", prompt.c_str());
    std::fflush(stderr);
    const AnswerableInterrupts waiting;
    return readHiddenLine(line, kAnswerLimit) == LineRead::Done;
}

void TerminalServices::showMessage(MessageId, const std::string& text, MessageStyle)
{
    // The id and style are ignored; the adapted wording is kept for lastMessage.
    lastMessage_ = commandLineWording(text);
    say(lastMessage_);
}

void TerminalServices::showFileMessage(MessageId id, const std::string& text, MessageStyle style, FileAction action,
                                       const std::string& path, int error)
{
    showMessage(id, text, style);
    const MessageId detail = action == FileAction::Open ? msg::kCliCannotOpen : msg::kCliCannotCreate;
    say(formatMessage(detail, path, std::strerror(error)));
}

Answer TerminalServices::ask(MessageId id, const std::string& text, bool withCancel)
{
    // A preset wins over everything, even over an interactive terminal.
    if (const auto preset = presets_.find(id); preset != presets_.end())
        return preset->second;
    const Answer refusal = withCancel ? Answer::Cancel : Answer::No;
    if (!interactive_) {
        const auto hint = hints_.find(id);
        // Without a hint the answer is a silent No and unanswered_ stays unchanged, even when
        // withCancel would have given Cancel.
        if (hint == hints_.end())
            return Answer::No;
        say(commandLineWording(text));
        velmoran::showMessage(*this, hint->second);
        unanswered_ = true;
        return refusal;
    }
    say(commandLineWording(text));
    const std::string choices = withCancel ? "[y]es, [n]o or [c]ancel:" : "[y]es or [n]o:";
    std::string line;
    // Any other reply, e.g. YES or an empty line, asks again; only end of input, a read error or
    // an overlong line leaves the loop with the refusal.
    while (promptLine(choices, line)) {
        if (line == "y" || line == "Y" || line == "yes")
            return Answer::Yes;
        if (line == "n" || line == "N" || line == "no")
            return Answer::No;
        if (withCancel && (line == "c" || line == "C" || line == "cancel"))
            return Answer::Cancel;
    }
    return refusal;
}

bool TerminalServices::askYesNo(MessageId id, const std::string& text, MessageStyle)
{
    return ask(id, text, false) == Answer::Yes;
}

Answer TerminalServices::askYesNoCancel(MessageId id, const std::string& text, MessageStyle)
{
    return ask(id, text, true);
}

void TerminalServices::setProgress(int percent, std::uint64_t bytesDone)
{
    if (showProgress_)
        progress_.update(percent, bytesDone);
}

void TerminalServices::showPleaseWait(const std::string& text)
{
    if (showProgress_)
        note(text);
}

void TerminalServices::setStepLabel(MessageId messageId)
{
    if (showProgress_)
        note(loadString(messageId));
}

void TerminalServices::beginJobSteps(JobSide)
{
    armInterrupts();
    progress_.start();
}

bool TerminalServices::stopRequested()
{
    return interruptSignal() != 0;
}

void TerminalServices::setStepState(JobStep step, StepState state)
{
    if (!showProgress_)
        return;
    // Any state other than Running closes the bar line.
    if (state != StepState::Running) {
        progress_.end();
        return;
    }
    // Backup and Wipe get a label; every other step restarts the bar's clock and percentage, so
    // its rate counts from that step.
    if (step == JobStep::Backup)
        note(loadString(msg::kStepBackup));
    else if (step == JobStep::Wipe)
        note(loadString(msg::kStepWiping));
    else
        progress_.start();
}

void TerminalServices::finishJobSteps()
{
    // Disarmed before the last note, so the signals regain their previous effect once the job is
    // over.
    disarmInterrupts();
    if (showProgress_)
        note(loadString(msg::kStepFinished));
}

} // namespace velmoran::cli
