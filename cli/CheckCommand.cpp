/*
 * Implements the check verb. execute reads the carrier named on the command line through
 * checkCarrierFile, using the --bits/--header geometry, and prints the report either as one
 * ordered JSON object or as a text table with a row per channel. A carrier that could not be read,
 * or whose format needs a geometry that was not given, ends with a message on standard error and
 * the usage status. Otherwise the exit status is 1 when the report is flagged and 0 when it is
 * not. The command line must have been parsed before execute runs, because execute reads the
 * fields that setUp bound.
 */
#include "CheckCommand.h"

#include "Detectability.h"
#include "DetectabilityJson.h"
#include "MessageIds.h"
#include "Messages.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>

namespace velmoran::cli {
namespace {

// This differs from kExitDone and kExitUsage, so a script can tell a flagged carrier from an
// unflagged one and from an error. It has the same value as kExitFailed.
constexpr int kExitFlagged = 1;

std::string cell(double value, bool usable = true)
{
    // A measure prints with three decimals only when it is finite and marked usable, so 0.04213
    // shows as "0.042". NaN, an infinity or an unusable RS rate show as "n/a".
    return usable && std::isfinite(value) ? fmt::format("{:.3f}", value) : std::string("n/a");
}

void printText(const std::string& file, const DetectabilityReport& report)
{
    std::printf("%-18s%s\n", "file:", file.c_str());
    // A text carrier gets its trailing-blank line count in place of the channel table.
    if (report.text) {
        std::printf("%-18s%lld of %lld\n",
                    "trailing blanks:", static_cast<long long>(report.linesWithTrailingWhitespace),
                    static_cast<long long>(report.lines));
    } else {
        // The header widths match the row format below, so the columns line up; "even up to" takes
        // 11 columns, like the row's "%10.0f%%".
        std::printf("%-10s %12s %8s %8s %14s %11s  %s\n", "channel", "samples", "SPA", "RS", "chi-square p",
                    "even up to", "verdict");
        // A negative chi-square p prints as "n/a". The even-prefix share prints as a whole
        // percentage, so a share of 0.25 shows as " 25%".
        for (const ChannelReport& c : report.channels)
            std::printf("%-10s %12llu %8s %8s %14s %10.0f%%  %s\n", c.name.c_str(),
                        static_cast<unsigned long long>(c.samples), cell(c.spa).c_str(), cell(c.rs, c.rsUsable).c_str(),
                        c.chiSquareP >= 0.0 ? cell(c.chiSquareP).c_str() : "n/a", 100.0 * evenPrefixShare(c),
                        levelText(c.level).c_str());
    }
    std::printf("%s\n", detectabilityLine(report).c_str());
}

} // namespace

CLI::App* CheckCommand::setUp(CLI::App& app)
{
    CLI::App* sub = app.add_subcommand(
        "check", "Tell whether the classic tests for hidden data in the lowest bits would flag FILE");
    sub->add_option("FILE", file_, "The carrier to check; it is never changed")->required();
    sub->add_flag("--json", json_, "Print one JSON object");
    addGeometryOptions(*sub, geometry_);
    return sub;
}

int CheckCommand::execute()
{
    const DetectabilityReport report = checkCarrierFile(file_, geometry_.bits, geometry_.header);
    // Both failures return before anything is written to standard output, so standard output
    // carries a report only when the carrier could be examined.
    if (report.status == DetectStatus::ReadFailed) {
        std::fprintf(stderr, "velmoran-cli: %s\n", formatMessage(msg::kDetectReadFailed, file_).c_str());
        return kExitUsage;
    }
    if (report.status == DetectStatus::Unsupported) {
        std::fprintf(stderr, "velmoran-cli: %s\n", loadString(msg::kCliAnswerGeometry).c_str());
        return kExitUsage;
    }
    // The file name is inserted first and the report's keys are merged after it, so the ordered
    // object lists "file" at the top.
    if (json_) {
        nlohmann::ordered_json out;
        out["file"] = file_;
        out.update(detectabilityJson(report));
        std::printf("%s\n", out.dump(2).c_str());
    } else {
        printText(file_, report);
    }
    // A flagged report exits with 1 even though the check itself succeeded, so scripts can branch
    // on the verdict alone.
    return report.flagged() ? kExitFlagged : kExitDone;
}

} // namespace velmoran::cli
