#pragma once

#include <cstdint>
#include <string>

namespace CLI {
class App;
}

namespace velmoran::cli {

// Exit statuses: done; the operation failed or was refused; the command line was wrong or
// lacks an option that answers a question (no terminal to ask on).
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// The options every command takes.
struct CommonOptions {
    std::string passwordFile;
    bool passwordStdin = false;
    bool quiet = false;
};

// The geometry of a carrier of unsupported format; bits 0 when not given.
struct GeometryOptions {
    int bits = 0;
    std::int64_t header = 0;
    bool given() const { return bits != 0; }
};

// One verb of the tool: its options on its own subcommand, and its run.
class Command {
public:
    virtual ~Command() = default;
    // Creates the subcommand with its options on `app` and returns it.
    virtual CLI::App* setUp(CLI::App& app) = 0;
    // Runs the command once the command line was parsed; returns the exit status.
    virtual int execute() = 0;

protected:
    static void addCommonOptions(CLI::App& sub, CommonOptions& options);
    static void addGeometryOptions(CLI::App& sub, GeometryOptions& options);
};

} // namespace velmoran::cli
