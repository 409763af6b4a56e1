#pragma once

#include "CliRunner.h"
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
    CliResult run(const std::vector<std::string>& args) const { return runCli(dir.path().string(), args); }
};

// True when standard error holds the text of message `id`, as the command line words it.
bool saidMessage(const CliResult& result, int id);

} // namespace velmoran::test
