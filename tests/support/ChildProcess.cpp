/*
 * Runs a test's work in a forked child that first prepares itself, either by dropping root to the
 * unprivileged user or by capping file size. The parent waits for the child and gets back its exit
 * status. That status is 255 when the preparation failed and -1 when the child did not exit
 * normally.
 */
#include "ChildProcess.h"

#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmoran::test {
namespace {

constexpr int kSetupFailed = 255;

int runInChild(const std::function<bool()>& setup, const std::function<int()>& work)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0)
        _exit(setup() ? work() : kSetupFailed);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

bool becomeUnprivileged()
{
    if (geteuid() != 0)
        return true;
    // The supplementary groups and the group are dropped before the user id, because once setuid
    // leaves root the process may no longer change them.
    return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

bool limitFileSize(long maxFileSize)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(maxFileSize), static_cast<rlim_t>(maxFileSize)};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

int runUnprivileged(const std::function<int()>& work)
{
    return runInChild(becomeUnprivileged, work);
}

int runWithFileSizeLimit(long maxFileSize, const std::function<int()>& work)
{
    return runInChild([maxFileSize] { return limitFileSize(maxFileSize); }, work);
}

} // namespace velmoran::test
