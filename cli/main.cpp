// velmoran-cli: hide, encrypt, unhide and inspect files from the command line, on the same
// workflow as the wizard and with the same messages.

#include "CheckCommand.h"
#include "Command.h"
#include "EncryptCommand.h"
#include "HideCommand.h"
#include "InfoCommand.h"
#include "Interrupt.h"
#include "MessageIds.h"
#include "StringTable.h"
#include "UnhideCommand.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

// Sets up the command-line parser, lets each of five commands add its own subcommand, parses the
// arguments and runs the command whose subcommand was parsed. Each command object is kept paired
// with the subcommand its setUp returned, and that pairing is how the chosen command is found. If
// an interrupt signal was seen while the command ran, the interrupt's status and message replace
// the command's own status.
int main(int argc, char** argv)
{
    using namespace velmoran::cli;

    CLI::App app("Hide files in pictures, sounds and texts, or encrypt them; and get them back.", "velmoran-cli");
    // A missing or second subcommand fails parsing with a ParseError, which ends with kExitUsage.
    app.require_subcommand(1);
    app.set_version_flag("--version", "velmoran-cli " VELMORAN_VERSION);

    std::vector<std::pair<CLI::App*, std::unique_ptr<Command>>> commands;
    std::unique_ptr<Command> all[] = {std::make_unique<HideCommand>(), std::make_unique<EncryptCommand>(),
                                      std::make_unique<UnhideCommand>(), std::make_unique<InfoCommand>(),
                                      std::make_unique<CheckCommand>()};
    for (auto& command : all) {
        CLI::App* sub = command->setUp(app);
        // The command is moved out of the array, so from here on only `commands` owns it.
        commands.emplace_back(sub, std::move(command));
    }

    // CLI11 reports a wrong command line by throwing; that is where it ends, with status 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Help and version requests print through CLI11's own exit and return its status, not
        // kExitUsage.
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr,
                     "velmoran-cli: %s\nRun 'velmoran-cli --help' or 'velmoran-cli COMMAND --help' for the options.\n",
                     e.what());
        return kExitUsage;
    }

    for (auto& [sub, command] : commands) {
        if (!sub->parsed())
            continue;
        const int status = command->execute();
        // A nonzero signal means the run was interrupted, whatever status the command returned.
        if (interruptSignal() == 0)
            return status;
        std::fprintf(stderr, "velmoran-cli: %s\n", velmoran::loadString(velmoran::msg::kCliInterrupted).c_str());
        return interruptedStatus();
    }
    // Reached only when no registered subcommand reports being parsed.
    return kExitUsage;
}
