#pragma once

#include "MessageId.h"

#include <cstdint>
#include <string>

namespace velmoran {

// The icon of a message box.
enum class MessageIcon { None, Information, Exclamation, Question, Stop };

// The caption of a message box: the application's name (the plain application box
// that jobs use), or the wizard's title text (string 105) that pages use.
enum class MessageCaption { AppName, Title };

struct MessageStyle {
    MessageCaption caption = MessageCaption::AppName;
    MessageIcon icon = MessageIcon::None;
};

// The job-failure box: application name, OK, no icon.
inline constexpr MessageStyle kJobMessage{MessageCaption::AppName, MessageIcon::None};
// A page's validation box: title text, exclamation icon, OK.
inline constexpr MessageStyle kPageMessage{MessageCaption::Title, MessageIcon::Exclamation};

enum class Answer { Yes, No, Cancel };

// Which progress page a job sequence shows: the hide side's (backup, job and wipe lines)
// or the unhide side's (job and wipe lines).
enum class JobSide { Hide, Unhide };

// What a job could not do to a file it names in a message.
enum class FileAction { Open, Create };

// The lines of a progress page, top to bottom. The unhide page has no backup line.
enum class JobStep { Backup, Job, Wipe };

// How a progress page shows one of its lines.
enum class StepState {
    NotChosen, // the user did not ask for the step: its label is greyed for the whole run
    Idle,      // the label is enabled and the marker beside it hidden (before and after the step)
    Running,   // the marker beside the label is shown while the step runs
};

// Everything below the front ends asks of a user interface. The wizard maps it to
// Qt, the command-line tool to the terminal, the tests to a recorder. Every message
// carries its string-table number beside its text, so a front end or a test can tell
// messages apart without comparing texts. Messages and questions must be answered by
// every implementation; the rest shows work going on and does nothing unless overridden,
// as in a harness that runs jobs without anyone watching.
class Services {
public:
    virtual ~Services() = default;

    virtual void showMessage(MessageId id, const std::string& text, MessageStyle style) = 0;
    virtual bool askYesNo(MessageId id, const std::string& text, MessageStyle style) = 0;
    virtual Answer askYesNoCancel(MessageId id, const std::string& text, MessageStyle style) = 0;
    // A message about a file that a job could not open or create, with the file and the
    // system's reason (an errno value) beside it: the wizard shows the message as it is;
    // the command-line tool adds the file and the reason, as a command-line tool does.
    virtual void showFileMessage(MessageId id, const std::string& text, MessageStyle style, FileAction action,
                                 const std::string& path, int error)
    {
        static_cast<void>(action), static_cast<void>(path), static_cast<void>(error);
        showMessage(id, text, style);
    }

    // A job's progress: percent 0..100, and the bytes it has gone through so far (for a
    // rate): the bytes the percentage is a share of, so that the two always agree.
    virtual void setProgress(int percent, std::uint64_t bytesDone) { static_cast<void>(percent), static_cast<void>(bytesDone); }

    // Lets the user interface repaint between pieces of long work; a no-op where nothing waits.
    virtual void pumpMessages() {}
    // True once the user asked the running job to stop (the command-line tool on an
    // interrupt). Jobs look at it between pieces of work and then end as after a failure,
    // without a message: their temporary files are removed, no file is changed.
    virtual bool stopRequested() { return false; }
    virtual void setWaitCursor(bool on) { static_cast<void>(on); }

    // The "Please wait" box: shows one line and blocks input to the window until hidden.
    virtual void showPleaseWait(const std::string& text) { static_cast<void>(text); }
    virtual void hidePleaseWait() {}

    // The progress pages. A job sequence calls, in this order: setStepLabel with the text
    // of the job line; beginJobSteps, which makes that side's progress page the current
    // one with "Finished." hidden, every wizard button cleared and cancelling refused;
    // setStepState for each line whenever its look changes (first for every line of the
    // page, then Running and back to Idle around each step that runs); finishJobSteps,
    // which shows "Finished." and leaves Next as the only button, cancelling still refused.
    // setProgress moves the page's bar in between.
    virtual void setStepLabel(MessageId messageId) { static_cast<void>(messageId); }
    virtual void beginJobSteps(JobSide side) { static_cast<void>(side); }
    virtual void setStepState(JobStep step, StepState state) { static_cast<void>(step), static_cast<void>(state); }
    virtual void finishJobSteps() {}
};

// Shows the wait cursor for the lifetime of the object.
class WaitCursor {
public:
    explicit WaitCursor(Services& ui) : ui_(ui) { ui_.setWaitCursor(true); }
    ~WaitCursor() { ui_.setWaitCursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    Services& ui_;
};

// Shows the "Please wait" box for the lifetime of the object.
class PleaseWait {
public:
    PleaseWait(Services& ui, const std::string& text) : ui_(ui) { ui_.showPleaseWait(text); }
    ~PleaseWait() { ui_.hidePleaseWait(); }
    PleaseWait(const PleaseWait&) = delete;
    PleaseWait& operator=(const PleaseWait&) = delete;

private:
    Services& ui_;
};

} // namespace velmoran
