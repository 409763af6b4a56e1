#pragma once

#include "Services.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace velmoran::test {

// A Services implementation that records what the code under test showed and
// answers questions from a script, so tests can assert message numbers.
class RecordingServices : public Services {
public:
    struct Shown {
        MessageId id;
        std::string text;
        MessageStyle style;
    };

    std::vector<Shown> messages;   // messages and questions, in order
    std::deque<Answer> answers;    // next answers to questions; an empty script answers No
    std::vector<int> progress;
    std::uint64_t lastBytesDone = 0;
    std::vector<std::uint64_t> progressBytes; // beside each entry of progress
    int pumps = 0;
    int waitCursorDepth = 0;
    int pleaseWaitShown = 0;
    bool pleaseWaitOpen = false;
    std::vector<std::string> pleaseWaitTexts;
    // The progress page's changes and every message, in the order they came: "label 215",
    // "begin hide", "backup idle", "job running", "wipe notchosen", "finished", "message 222".
    std::vector<std::string> journal;

    // The journal's entries for a job line's label and for a message.
    static std::string labelEntry(MessageId id) { return "label " + std::to_string(messageNumber(id)); }
    static std::string messageEntry(MessageId id) { return "message " + std::to_string(messageNumber(id)); }

    void showMessage(MessageId id, const std::string& text, MessageStyle style) override
    {
        messages.push_back({id, text, style});
        journal.push_back(messageEntry(id));
    }
    bool askYesNo(MessageId id, const std::string& text, MessageStyle style) override
    {
        messages.push_back({id, text, style});
        journal.push_back(messageEntry(id));
        return next() == Answer::Yes;
    }
    Answer askYesNoCancel(MessageId id, const std::string& text, MessageStyle style) override
    {
        messages.push_back({id, text, style});
        journal.push_back(messageEntry(id));
        return next();
    }
    void setStepLabel(MessageId messageId) override { journal.push_back(labelEntry(messageId)); }
    void beginJobSteps(JobSide side) override
    {
        journal.push_back(side == JobSide::Hide ? "begin hide" : "begin unhide");
    }
    void setStepState(JobStep step, StepState state) override
    {
        static constexpr const char* kSteps[] = {"backup", "job", "wipe"};
        static constexpr const char* kStates[] = {"notchosen", "idle", "running"};
        journal.push_back(std::string(kSteps[static_cast<int>(step)]) + " " + kStates[static_cast<int>(state)]);
    }
    void finishJobSteps() override { journal.push_back("finished"); }
    void setProgress(int percent, std::uint64_t bytesDone) override
    {
        progress.push_back(percent);
        progressBytes.push_back(bytesDone);
        lastBytesDone = bytesDone;
    }
    void pumpMessages() override { ++pumps; }
    void setWaitCursor(bool on) override { waitCursorDepth += on ? 1 : -1; }
    void showPleaseWait(const std::string& text) override
    {
        ++pleaseWaitShown;
        pleaseWaitOpen = true;
        pleaseWaitTexts.push_back(text);
    }
    void hidePleaseWait() override { pleaseWaitOpen = false; }

    // Everything shown, in order.
    std::vector<MessageId> ids() const
    {
        std::vector<MessageId> out;
        for (const auto& m : messages)
            out.push_back(m.id);
        return out;
    }

private:
    Answer next()
    {
        if (answers.empty())
            return Answer::No;
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
};

} // namespace velmoran::test
