/*
 * Runs the built velmoran-cli as a child process and reports how it ended. Standard input comes
 * from a file, and standard output and error go to files, all three in a temporary folder that
 * lasts for one call. The parent polls the child until it exits or a deadline passes, kills it on
 * timeout, and then reads both output files back into the result. saidMessage looks in that
 * captured error text for a message worded as the command line prints it.
 */
#include "CliRunner.h"

#include "CliFolder.h"
#include "CliWording.h"
#include "StringTable.h"
#include "TempDir.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace velmoran::test {
namespace {

// Returns the whole file as a string, one char per byte.
std::string readAll(const std::string& path)
{
    const auto bytes = readFile(path);
    return {bytes.begin(), bytes.end()};
}

} // namespace

CliResult runCli(const CliRun& run)
{
    TempDir io;
    // The child opens these paths before any chdir, so they resolve in the test's own folder. The
    // TempDir keeps them until the output has been read back.
    const std::string in = io.file("in"), out = io.file("out"), err = io.file("err");
    writeFile(in, run.input);

    std::vector<std::string> args{VELMORAN_CLI_PATH};
    args.insert(args.end(), run.args.begin(), run.args.end());
    // The pointers point into `args`, which must outlive execv. execv also needs the closing
    // nullptr.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int inFd = ::open(in.c_str(), O_RDONLY);
        const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Any failed open, dup2 or chdir ends the child with status 127, which shows up as
        // exitStatus 127. _exit skips the buffers and handlers copied from the test process.
        if (inFd < 0 || outFd < 0 || errFd < 0 || ::dup2(inFd, 0) < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0 ||
            (!run.folder.empty() && ::chdir(run.folder.c_str()) != 0))
            ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }

    CliResult result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(run.timeoutSeconds);
    int status = 0;
    for (;;) {
        // WNOHANG returns at once, so the loop wakes every 5 ms. With 60 seconds that is at most
        // about 12000 polls.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            // The blocking waitpid after SIGKILL reaps the killed child.
            result.timedOut = true;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // exitStatus stays -1 after a timeout or a death by signal.
    if (!result.timedOut && WIFEXITED(status))
        result.exitStatus = WEXITSTATUS(status);
    // Read even after a timeout, so the result holds whatever was written before the kill.
    result.out = readAll(out);
    result.err = readAll(err);
    return result;
}

CliResult runCli(const std::string& folder, const std::vector<std::string>& args)
{
    return runCli(CliRun{args, folder, "", 60});
}

bool saidMessage(const CliResult& result, int id)
{
    // As the command line words it: without the wizard's buttons.
    const std::string text = cli::commandLineWording(loadString(id));
    // An empty wording gives false. Otherwise the bare "velmoran-cli: " prefix would match any
    // error line.
    return !text.empty() && result.err.find("velmoran-cli: " + text) != std::string::npos;
}

} // namespace velmoran::test
