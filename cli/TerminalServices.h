#pragma once

#include "ProgressLine.h"
#include "Services.h"

#include <map>
#include <string>

namespace velmoran::cli {

// The services on a terminal: messages on standard error after "velmoran-cli: ",
// questions answered by an option or asked on the terminal, the progress page's steps and
// bar on standard error while it is a terminal.
class TerminalServices : public Services {
public:
    // `interactive`: questions and prompts may be put to the user on standard input.
    // `showProgress`: the job's steps and its bar are drawn on standard error.
    TerminalServices(bool interactive, bool showProgress);

    // The answer an option gives to question `id`; it is then never asked.
    void presetAnswer(MessageId id, Answer answer);
    // The message, naming the options that answer question `id`, shown when there is no
    // terminal to ask on; the question then counts as unanswered. A question without
    // such a hint is answered No in silence.
    void hintFor(MessageId id, MessageId hintMessageId);
    // True once a question could be neither answered by an option nor asked.
    bool unanswered() const { return unanswered_; }
    bool interactive() const { return interactive_; }

    // Shows `prompt` and reads one echoed line; false at the end of the input.
    bool promptLine(const std::string& prompt, std::string& line);
    // Shows `prompt` and reads one line without echo; false at the end of the input.
    bool promptHidden(const std::string& prompt, std::string& line);
    // Shows one message on standard error.
    void say(const std::string& text);
    // Shows one line of progress on standard error.
    void note(const std::string& text);
    // The text of the last message shown; "" when none was.
    const std::string& lastMessage() const { return lastMessage_; }

    void showMessage(MessageId id, const std::string& text, MessageStyle style) override;
    void showFileMessage(MessageId id, const std::string& text, MessageStyle style, FileAction action,
                         const std::string& path, int error) override;
    bool askYesNo(MessageId id, const std::string& text, MessageStyle style) override;
    Answer askYesNoCancel(MessageId id, const std::string& text, MessageStyle style) override;
    void setProgress(int percent, std::uint64_t bytesDone) override;
    void pumpMessages() override {}
    bool stopRequested() override;
    void setWaitCursor(bool) override {}
    void showPleaseWait(const std::string& text) override;
    void hidePleaseWait() override {}
    void setStepLabel(MessageId messageId) override;
    void beginJobSteps(JobSide side) override;
    void setStepState(JobStep step, StepState state) override;
    void finishJobSteps() override;

private:
    Answer ask(MessageId id, const std::string& text, bool withCancel);

    bool interactive_;
    bool showProgress_;
    bool unanswered_ = false;
    std::map<MessageId, Answer> presets_;
    std::map<MessageId, MessageId> hints_;
    std::string lastMessage_;
    ProgressLine progress_;
};

} // namespace velmoran::cli
