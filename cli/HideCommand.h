#pragma once

#include "Command.h"
#include "TerminalServices.h"
#include "JobState.h"

namespace velmoran::cli {

// velmoran-cli hide DATA CARRIER: hides DATA in CARRIER in place, as the wizard's hide
// route does: the data file's checks, the password, the carrier's identification (with
// the picture conversion question), its geometry when unsupported, the capacity check,
// then the backup, the job, the wipe and the carrier's times kept.
class HideCommand : public Command {
public:
    CLI::App* setUp(CLI::App& app) override;
    int execute() override;

private:
    int run(JobState& state, TerminalServices& ui);
    int settleCarrier(JobState& state, TerminalServices& ui);

    CommonOptions common_;
    GeometryOptions geometry_;
    std::string data_;
    std::string carrier_;
    bool noPassword_ = false;
    bool wipe_ = false;
    bool backup_ = false;
    bool yes_ = false;
    bool touch_ = false;
    bool convert_ = false;
    bool noConvert_ = false;
    int format_ = 1;
};

} // namespace velmoran::cli
