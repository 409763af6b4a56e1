/*
 * Notes Ctrl-C and SIGTERM in one flag while a job runs, and blocks or unblocks the same two
 * signals around steps; each guard restores the mask it found, so the guards can nest.
 */
#include "Interrupt.h"

#include <csignal>

namespace velmoran::cli {
namespace {

// The one piece of state a signal handler may touch. It lives in the front end: the
// libraries below learn of it only through Services::stopRequested.
volatile std::sig_atomic_t g_signal = 0;

constexpr int kSignals[] = {SIGINT, SIGTERM};
// Slot k keeps the disposition that kSignals[k] had before arming, so disarming can put it back.
struct sigaction g_previous[2];
// Makes arming and disarming idempotent: arming twice would overwrite g_previous with this file's
// own handler.
bool g_armed = false;

extern "C" void noteSignal(int signal)
{
    g_signal = signal;
}

sigset_t interruptSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kSignals)
        sigaddset(&set, signal);
    return set;
}

} // namespace

void armInterrupts()
{
    if (g_armed)
        return;
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes interrupted system calls, so the job learns of the signal only through
    // the flag.
    action.sa_flags = SA_RESTART;
    for (int k = 0; k < 2; ++k)
        sigaction(kSignals[k], &action, &g_previous[k]);
    g_armed = true;
}

void disarmInterrupts()
{
    if (!g_armed)
        return;
    for (int k = 0; k < 2; ++k)
        sigaction(kSignals[k], &g_previous[k], nullptr);
    g_armed = false;
}

DeferredInterrupts::DeferredInterrupts()
{
    const sigset_t held = interruptSignals();
    sigprocmask(SIG_BLOCK, &held, &previous_);
}

DeferredInterrupts::~DeferredInterrupts()
{
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

AnswerableInterrupts::AnswerableInterrupts()
{
    const sigset_t let = interruptSignals();
    sigprocmask(SIG_UNBLOCK, &let, &previous_);
}

AnswerableInterrupts::~AnswerableInterrupts()
{
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

int interruptSignal()
{
    return g_signal;
}

int interruptedStatus()
{
    return 128 + g_signal;
}

} // namespace velmoran::cli
