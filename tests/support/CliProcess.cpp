/*
 * Starts the velmoran-cli binary in a forked child, under a file-size limit, a memory bound and an
 * optional switch to the unprivileged user, all applied between fork and exec. The child's
 * standard input comes from an anonymous memory file, and its output and errors go into two more.
 * wait then polls the child until it exits or its deadline passes, sampling peak memory from
 * /proc, and finally reads both outputs back. The destructor kills and reaps a child that was
 * never waited for, and runCli does construction and wait in one call.
 */
#include "CliProcess.h"

#include "ChildProcess.h"
#include "StringTable.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace velmoran::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// A file without a name for the child's output: nothing appears in any folder a test watches.
int anonymousFile(const char* name)
{
    // MFD_CLOEXEC closes the originals at exec, while the copies that dup2 makes on descriptors 0
    // to 2 lose that flag and stay open for the tool.
    return ::memfd_create(name, MFD_CLOEXEC);
}

std::string contentOf(int fd)
{
    std::string text;
    char buffer[4096];
    ::lseek(fd, 0, SEEK_SET);
    // The child's writes through the duplicated descriptor move the shared offset to the end, so
    // the lseek above rewinds before reading to end of file.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

// The peak resident memory of the running tool in KB (VmHWM); 0 before it was executed
// (the forked copy of the test still shares the test's memory) and once it has ended. Read
// from /proc while it runs, since the rusage of a child counts what the parent had
// resident when it forked.
long peakMemoryOf(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    bool isTool = false;
    while (std::getline(status, line)) {
        // The Name line comes before VmHWM, so the forked test process gives 0 until execve
        // renames it to the tool.
        if (line.rfind("Name:", 0) == 0)
            isTool = line.find("velmoran-cli") != std::string::npos;
        if (isTool && line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

std::vector<std::string> environmentFor(const CliOptions& options)
{
    std::vector<std::string> env;
    std::string asan;
    // Any existing ASAN_OPTIONS is merged rather than duplicated, so "detect_leaks=0" with a 512
    // MB limit becomes "detect_leaks=0:hard_rss_limit_mb=512".
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        if (entry.rfind("ASAN_OPTIONS=", 0) == 0)
            asan = entry.substr(13);
        else
            env.push_back(entry);
    }
    if (kAddressSanitizer)
        asan += (asan.empty() ? "" : ":") + std::string("hard_rss_limit_mb=") + std::to_string(options.memoryLimitMb);
    if (!asan.empty())
        env.push_back("ASAN_OPTIONS=" + asan);
    return env;
}

// Runs in the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void becomeCli(const CliOptions& options, int in, int out, int err, char* const* argv, char* const* envp)
{
    // Setup failures exit with 126 and a failed execve with 127, so they can be told apart in
    // exitStatus.
    if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0)
        ::_exit(126);
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    if (options.fileSizeLimit > 0 && !limitFileSize(static_cast<long>(options.fileSizeLimit)))
        ::_exit(126);
    if (!kAddressSanitizer) {
        // For example, 512 MB gives 536870912 bytes, which caps both the soft and hard
        // address-space limits.
        const auto bytes = static_cast<rlim_t>(options.memoryLimitMb) * 1024 * 1024;
        const rlimit limit{bytes, bytes};
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(126);
    }
    if (options.unprivileged && !becomeUnprivileged())
        ::_exit(126);
    ::execve(argv[0], argv, envp);
    ::_exit(127);
}

} // namespace

std::string cliPath()
{
    return VELMORAN_CLI_PATH;
}

bool showsMessage(const std::string& text, MessageId id)
{
    std::string message = loadString(id);
    // Up to its first placeholder, and its first line: the command line leaves out the
    // wizard's sentences that follow it.
    message = message.substr(0, message.find_first_of("%\n"));
    return !message.empty() && text.find(message) != std::string::npos;
}

CliProcess::CliProcess(const std::vector<std::string>& args, const CliOptions& options)
    : timeoutSeconds_(options.timeoutSeconds)
{
    std::vector<std::string> argStrings{cliPath()};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStrings)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = environmentFor(options);
    std::vector<char*> envp;
    for (auto& e : envStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const int in = anonymousFile("cli-stdin");
    // When this fails, pid_ stays -1 and wait returns a default result with exitStatus -1.
    if (::write(in, options.stdinText.data(), options.stdinText.size()) < 0)
        return;
    ::lseek(in, 0, SEEK_SET);
    out_ = anonymousFile("cli-stdout");
    err_ = anonymousFile("cli-stderr");
    pid_ = ::fork();
    if (pid_ == 0)
        becomeCli(options, in, out_, err_, argv.data(), envp.data());
    ::close(in);
}

CliProcess::~CliProcess()
{
    if (pid_ > 0 && !waited_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0)
        ::close(out_);
    if (err_ >= 0)
        ::close(err_);
}

void CliProcess::kill(int signal)
{
    if (pid_ > 0 && !waited_)
        ::kill(pid_, signal);
}

CliResult CliProcess::wait()
{
    CliResult result;
    if (pid_ <= 0 || waited_)
        return result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds_);
    int status = 0;
    long peak = 0;
    for (;;) {
        // The peak is sampled every 2 ms before each poll, because once the child is reaped its
        // /proc entry is gone.
        peak = std::max(peak, peakMemoryOf(pid_));
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_)
            break;
        // EINTR retries the poll. Any other error returns a default result and leaves waited_
        // false.
        if (done < 0 && errno != EINTR)
            return result;
        // After a timeout the child is killed and reaped, so signal becomes SIGKILL and exitStatus
        // stays -1.
        if (std::chrono::steady_clock::now() > deadline) {
            result.timedOut = true;
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    waited_ = true;
    result.peakMemoryKb = peak;
    if (WIFEXITED(status))
        result.exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    result.out = contentOf(out_);
    result.err = contentOf(err_);
    return result;
}

CliResult runCli(const std::vector<std::string>& args, const CliOptions& options)
{
    // The temporary is destroyed after wait, and since waited_ is set by then, its destructor only
    // closes the descriptors.
    return CliProcess(args, options).wait();
}

} // namespace velmoran::test
