#pragma once

#include "CliProcess.h"
#include "CliWording.h"
#include "StringTable.h"
#include "TempDir.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmoran::test {

// A test's folder with a data file and a password file, and velmoran-cli run in it.
struct CliFolder {
    TempDir dir;
    std::string data = dir.file("secret.doc");
    std::vector<std::uint8_t> dataBytes = mixedData(3000, 5);
    std::string passwordFile = dir.file("password");

    CliFolder()
    {
        writeFile(data, dataBytes);
        writeFile(passwordFile, std::string("correct horse\n"));
    }

    std::string file(const std::string& name) const { return dir.file(name); }
    CliResult run(const std::vector<std::string>& args) const { return runCli(args, in()); }
    // How velmoran-cli runs here: in this folder, with `input` as its standard input.
    CliOptions in(std::string input = {}) const
    {
        CliOptions options;
        options.cwd = dir.path().string();
        options.stdinText = std::move(input);
        return options;
    }
};

// True when standard error holds the text of message `id`, as the command line words it
// (without the wizard's buttons).
inline bool saidMessage(const CliResult& result, MessageId id)
{
    const std::string text = cli::commandLineWording(loadString(id));
    return !text.empty() && result.err.find("velmoran-cli: " + text) != std::string::npos;
}

} // namespace velmoran::test
