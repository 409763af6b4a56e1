#pragma once

#include "Command.h"
#include "FileDescription.h"
#include "TerminalServices.h"
#include "JobState.h"

#include <nlohmann/json.hpp>

namespace velmoran::cli {

// velmoran-cli info FILE: what the tool sees in FILE (kind, geometry, capacity, whether
// a password is needed, with a password the recorded name and size), as text or JSON.
// It never changes a file: a picture is looked at as the unhide side does, unconverted.
class InfoCommand : public Command {
public:
    CLI::App* setUp(CLI::App& app) override;
    int execute() override;

private:
    int run(JobState& state, TerminalServices& ui, nlohmann::ordered_json& report);
    int addDataFit(const FileDescription& carrier, TerminalServices& ui, nlohmann::ordered_json& report);
    int addHiddenFile(JobState& state, TerminalServices& ui, nlohmann::ordered_json& report);

    CommonOptions common_;
    GeometryOptions geometry_;
    std::string file_;
    std::string data_;
    bool json_ = false;
};

} // namespace velmoran::cli
