#pragma once

#include "MessageId.h"

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velmoran::test {

// How velmoran-cli runs in its child process.
struct CliOptions {
    std::string cwd;                // the folder it runs in; empty: the test's own
    std::string stdinText;          // its standard input (never a terminal)
    std::int64_t fileSizeLimit = 0; // RLIMIT_FSIZE in bytes, SIGXFSZ ignored; 0: none
    std::int64_t memoryLimitMb = 512;
    int timeoutSeconds = 60;   // then it is killed and the run counts as a hang
    bool unprivileged = false; // run as nobody/nogroup when the tests run as root
};

struct CliResult {
    int exitStatus = -1; // -1 when it did not exit by itself
    int signal = 0;  // the signal that ended it, if one did
    bool timedOut = false;
    long peakMemoryKb = 0; // the child's peak resident memory, as sampled while it ran
    std::string out;
    std::string err;
};

// velmoran-cli of this build, started in a child process under a memory limit: RLIMIT_AS
// where it can apply. Under AddressSanitizer the process reserves terabytes of address
// space for its shadow memory, so RLIMIT_AS would stop it before main(); there the same
// bound is kept on resident memory by the sanitizer itself (hard_rss_limit_mb), which
// ends the run with a report when it is crossed.
class CliProcess {
public:
    CliProcess(const std::vector<std::string>& args, const CliOptions& options);
    ~CliProcess();
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    pid_t pid() const { return pid_; }
    void kill(int signal);
    // Waits for the end (or the timeout) and collects the output.
    CliResult wait();

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    int timeoutSeconds_ = 0;
    bool waited_ = false;
};

CliResult runCli(const std::vector<std::string>& args, const CliOptions& options = {});

// The path of the velmoran-cli binary under test.
std::string cliPath();

// True when the message `id` of the string table (up to its first placeholder or line
// break) is in `text`.
bool showsMessage(const std::string& text, MessageId id);

} // namespace velmoran::test
