#pragma once

#include "Command.h"

#include <string>

namespace velmoran::cli {

// velmoran-cli check FILE: what the classic detectors of lowest-bit embedding find in
// FILE, per channel, and one verdict. Exit status 0 when FILE would not be flagged, 1
// when it would, 2 on a usage error or a file that cannot be checked.
class CheckCommand : public Command {
public:
    CLI::App* setUp(CLI::App& app) override;
    int execute() override;

private:
    GeometryOptions geometry_;
    std::string file_;
    bool json_ = false;
};

} // namespace velmoran::cli
