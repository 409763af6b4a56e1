#pragma once

#include <csignal>

namespace velmoran::cli {

// Ctrl-C (SIGINT) and SIGTERM while a job runs. Between armInterrupts and disarmInterrupts
// the signal handler only notes the signal (the one async-signal-safe thing it does); the
// job sees it through Services::stopRequested at its next piece of work and ends as after
// a failure, removing its temporary file. Outside a job the signals keep their default
// effect: nothing of the user's is half written then.
void armInterrupts();
void disarmInterrupts();

// Holds Ctrl-C and SIGTERM back for its lifetime, around a step that rewrites a file before
// the job and cannot stop half-way (a picture's conversion): the step finishes its new file
// and renames it into place, and a signal that came meanwhile ends the tool as soon as the
// guard goes, with its default effect (the shell sees 130 for Ctrl-C), leaving no temporary
// file and the picture whole, converted or not.
class DeferredInterrupts {
public:
    DeferredInterrupts();
    ~DeferredInterrupts();
    DeferredInterrupts(const DeferredInterrupts&) = delete;
    DeferredInterrupts& operator=(const DeferredInterrupts&) = delete;

private:
    sigset_t previous_;
};

// Lets Ctrl-C and SIGTERM through for its lifetime, inside a DeferredInterrupts: while the
// tool waits for an answer on the terminal nothing is being written, and the user must be
// able to leave.
class AnswerableInterrupts {
public:
    AnswerableInterrupts();
    ~AnswerableInterrupts();
    AnswerableInterrupts(const AnswerableInterrupts&) = delete;
    AnswerableInterrupts& operator=(const AnswerableInterrupts&) = delete;

private:
    sigset_t previous_;
};

// The signal that asked the job to stop; 0 when none did.
int interruptSignal();

// The exit status after an interrupt: 128 + the signal's number (130 for Ctrl-C, 143 for
// SIGTERM), as a shell reports a process that a signal ended.
int interruptedStatus();

} // namespace velmoran::cli
