#pragma once

#include <string>
#include <vector>

namespace velmoran::test {

// What one run of velmoran-cli left behind.
struct CliResult {
    int exitStatus = -1; // -1 when it did not exit by itself
    bool timedOut = false;
    std::string out;
    std::string err;
};

struct CliRun {
    std::vector<std::string> args;
    std::string folder; // the working folder; the test's own when empty
    std::string input;  // standard input (never a terminal)
    int timeoutSeconds = 60;
};

// Runs the built velmoran-cli and waits for it, killing it after the timeout.
CliResult runCli(const CliRun& run);

// Shorthand: runs with these arguments in `folder`, with empty input.
CliResult runCli(const std::string& folder, const std::vector<std::string>& args);

} // namespace velmoran::test
