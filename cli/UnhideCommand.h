#pragma once

#include "Command.h"
#include "TerminalServices.h"
#include "JobState.h"

namespace velmoran::cli {

// velmoran-cli unhide SOURCE [-o OUT]: restores the file hidden in a carrier or encrypted
// in a ".vef", as the wizard's unhide route does.
class UnhideCommand : public Command {
public:
    CLI::App* setUp(CLI::App& app) override;
    int execute() override;

private:
    int run(JobState& state, TerminalServices& ui);

    CommonOptions common_;
    GeometryOptions geometry_;
    std::string source_;
    std::string out_;
    bool wipe_ = false;
    bool force_ = false;
};

// Makes `state` describe the carrier or ".vef" at state.carrierPath, as the unhide file
// page does: a ".vef" by its name and header, a carrier by identification (and its
// geometry when unsupported), and whether a password is needed. Returns kExitDone or the
// exit status after a refusal it has shown. The info command shares it.
int identifyUnhideSource(JobState& state, TerminalServices& ui, const GeometryOptions& geometry, bool askGeometry);

} // namespace velmoran::cli
