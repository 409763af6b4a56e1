#pragma once

#include "Command.h"
#include "TerminalServices.h"
#include "JobState.h"

namespace velmoran::cli {

// velmoran-cli encrypt DATA [-o OUT]: writes DATA, compressed and enciphered, as a ".vef".
class EncryptCommand : public Command {
public:
    CLI::App* setUp(CLI::App& app) override;
    int execute() override;

private:
    int run(JobState& state, TerminalServices& ui);

    CommonOptions common_;
    std::string data_;
    std::string out_;
    bool wipe_ = false;
    bool force_ = false;
    int format_ = 1;
};

} // namespace velmoran::cli
