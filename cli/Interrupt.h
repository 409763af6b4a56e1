#pragma once

namespace velmoran::cli {

// Ctrl-C (SIGINT) and SIGTERM while a job runs. Between armInterrupts and disarmInterrupts
// the signal handler only notes the signal (the one async-signal-safe thing it does); the
// job sees it through Services::stopRequested at its next piece of work and ends as after
// a failure, removing its temporary file. Outside a job the signals keep their default
// effect: nothing of the user's is half written then.
void armInterrupts();
void disarmInterrupts();

// The signal that asked the job to stop; 0 when none did.
int interruptSignal();

// The exit status after an interrupt: 128 + the signal's number (130 for Ctrl-C, 143 for
// SIGTERM), as a shell reports a process that a signal ended.
int interruptedStatus();

} // namespace velmoran::cli
