/*
 * Implements the info verb. run checks FILE, identifies it as a carrier or a .vef, describes it,
 * and fills an ordered JSON report step by step. It can also add a data file's fit and the hidden
 * file's recorded name and size. execute prints the report as JSON, or as aligned text through
 * printText, which reads the same keys back. The JSON form is printed even after a refusal and
 * carries the last message under "error", while the text form prints nothing in that case.
 */
#include "InfoCommand.h"

#include "CommandSupport.h"
#include "Detectability.h"
#include "DetectabilityJson.h"
#include "FileChecks.h"
#include "FileDescription.h"
#include "InputChecks.h"
#include "MessageIds.h"
#include "Messages.h"
#include "PasswordInput.h"
#include "Paths.h"
#include "SecureMemory.h"
#include "StrongFormat.h"
#include "UnhideCommand.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>

namespace velmoran::cli {
namespace {

using Json = nlohmann::ordered_json;

// These names become the "kind" value; any kind not listed is reported as "none".
const char* kindName(CarrierKind kind)
{
    switch (kind) {
    case CarrierKind::Voc:
        return "voc";
    case CarrierKind::Wav:
        return "wav";
    case CarrierKind::Bitmap:
        return "bitmap";
    case CarrierKind::Text:
        return "text";
    case CarrierKind::Png:
        return "png";
    case CarrierKind::Flac:
        return "flac";
    case CarrierKind::Unsupported:
        return "unsupported";
    case CarrierKind::EncryptedFile:
        return "vef";
    default:
        return "none";
    }
}

const char* unitName(CarrierSizeUnit unit)
{
    switch (unit) {
    case CarrierSizeUnit::Lines:
        return "lines";
    case CarrierSizeUnit::Samples:
        return "samples";
    case CarrierSizeUnit::Bytes:
        break;
    }
    // "bytes" is also returned for any value the switch does not list.
    return "bytes";
}

// A JSON value, or null when not known.
template <typename T> Json orNull(const std::optional<T>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

// Converts a JSON value for the text form: null becomes "unknown", booleans become yes or no,
// strings lose their quotes, and numbers go through dump, so 4096 gives "4096".
std::string textOf(const Json& value)
{
    if (value.is_null())
        return "unknown";
    if (value.is_boolean())
        return value.get<bool>() ? "yes" : "no";
    if (value.is_string())
        return value.get<std::string>();
    return value.dump();
}

void printText(const Json& report)
{
    const auto line = [](const char* label, const std::string& text) { std::printf("%-18s%s\n", label, text.c_str()); };
    line("file:", textOf(report["file"]));
    line("kind:", textOf(report["kind"]));
    line("file size:", textOf(report["fileSize"]) + " bytes");
    line("bits per sample:", textOf(report["bitsPerSample"]));
    // A unit is added to the header size and capacity only when the value is known, so a null
    // reads "unknown" and not "unknown bytes".
    line("header size:", textOf(report["headerSize"]) + (report["headerSize"].is_null() ? "" : " bytes"));
    line("carrier size:", textOf(report["carrierSize"]) + " " + textOf(report["carrierSizeUnit"]));
    line("capacity:", textOf(report["capacity"]) + (report["capacity"].is_null() ? "" : " frame bytes"));
    line("password needed:", textOf(report["passwordNeeded"]));
    // Each optional section is printed only when run added its key to the report.
    if (report.contains("detectability"))
        line("detectability:", textOf(report["detectability"]["line"]));
    if (report.contains("data")) {
        const Json& data = report["data"];
        line("data file:", textOf(data["path"]));
        line("  compressed:", textOf(data["compressedSize"]) + " bytes");
        line("  frame length:", textOf(data["frameLength"]) + " bytes");
        line("  fits:", textOf(data["fits"]));
    }
    if (report.contains("linesEndAt"))
        line("", formatMessage(msg::kTextLinesEndAt, textOf(report["linesEndAt"])));
    if (report.contains("hidden")) {
        const Json& hidden = report["hidden"];
        line("hidden file:", textOf(hidden["name"]));
        line("  size:", textOf(hidden["size"]) + " bytes");
    }
}

} // namespace

CLI::App* InfoCommand::setUp(CLI::App& app)
{
    CLI::App* sub = app.add_subcommand("info", "Show what velmoran-cli sees in FILE (a carrier or a .vef)");
    sub->add_option("FILE", file_, "The carrier or .vef to look at; it is never changed")->required();
    sub->add_option("--data", data_, "Also measure this data file's frame against FILE's capacity")->type_name("DATA");
    sub->add_flag("--json", json_, "Print one JSON object");
    addGeometryOptions(*sub, geometry_);
    addCommonOptions(*sub, common_);
    return sub;
}

int InfoCommand::execute()
{
    CommonOptions quiet = common_;
    // The command's own options are copied rather than changed, so only this run's services lose
    // the progress display.
    quiet.quiet = true; // info runs no job: nothing to draw
    TerminalServices ui = makeServices(quiet);
    JobState state;
    Json report;
    const int status = run(state, ui, report);
    clearSecrets(state);
    if (json_) {
        // A refusal is in the JSON too, so a script that reads only standard output sees it.
        if (status != kExitDone)
            report["error"] = ui.lastMessage();
        // Names are byte strings: bytes that are not UTF-8 become U+FFFD rather than
        // ending the run.
        std::printf("%s\n", report.dump(2, ' ', false, Json::error_handler_t::replace).c_str());
    } else if (status == kExitDone) {
        // The text form is printed only on success; a refusal has already been shown through the
        // terminal services.
        printText(report);
    }
    return status;
}

int InfoCommand::run(JobState& state, TerminalServices& ui, Json& report)
{
    report["file"] = file_;
    // "file" is set before any check, so even the JSON for a refused file names it.
    if (const auto stop = refuseFile(ui, checkUnhideSource(file_), file_))
        return *stop;
    state.carrierPath = file_;
    state.carrierFileName = fileNameOf(file_);
    // Identification may end the run with its own status, which is passed back unchanged.
    if (const int status = identifyUnhideSource(state, ui, geometry_, false); status != kExitDone)
        return status;

    const FileDescription d = describeFile(state, geometry_.given());
    report["kind"] = kindName(d.kind);
    report["fileSize"] = d.fileSize;
    report["bitsPerSample"] = d.geometryKnown ? Json(d.bitsPerSample) : Json(nullptr);
    // The header size is reported for a file holding a .vef even when no geometry is known.
    report["headerSize"] = d.holdsVef || d.geometryKnown ? Json(d.headerSize) : Json(nullptr);
    report["carrierSize"] = d.carrierSize;
    report["carrierSizeUnit"] = unitName(d.sizeUnit);
    report["capacity"] = d.geometryKnown ? Json(d.capacity) : Json(nullptr);
    if (d.textLinesEndAt > 0)
        report["linesEndAt"] = d.textLinesEndAt;
    report["passwordNeeded"] = orNull(d.passwordNeeded);
    // Detectability is measured only when the geometry is known, because the measures work on
    // samples of known width.
    if (d.geometryKnown)
        report["detectability"] = detectabilityJson(measureDetectability(state));

    if (!data_.empty()) {
        if (const int status = addDataFit(d, ui, report); status != kExitDone)
            return status;
    }
    // The if tests whether the optional has a value, not the value itself. The hidden file is
    // therefore looked at whenever the need for a password is known, including when no password is
    // needed.
    if (d.passwordNeeded)
        return addHiddenFile(state, ui, report);
    return kExitDone;
}

int InfoCommand::addDataFit(const FileDescription& carrier, TerminalServices& ui, Json& report)
{
    DataFit fit;
    // measureDataFit fills fit. A refusal names the data path, not FILE.
    if (const auto stop = refuseFile(ui, measureDataFit(carrier, data_, ui, fit), data_))
        return *stop;
    Json data;
    data["path"] = data_;
    data["size"] = fit.size;
    data["compressedSize"] = fit.compressedSize;
    data["frameLength"] = fit.frameLength;
    // "fits" is null when the fit could not be decided.
    data["fits"] = orNull(fit.fits);
    report["data"] = data;
    return kExitDone;
}

// The recorded name and size: read when no password is needed or one was given.
int InfoCommand::addHiddenFile(JobState& state, TerminalServices& ui, Json& report)
{
    const bool passwordGiven = !common_.passwordFile.empty() || common_.passwordStdin;
    // For an encrypted file with no password source named, no password is asked for: the report
    // simply has no hidden file and the run succeeds.
    if (state.doEncrypt && !passwordGiven)
        return kExitDone;
    std::string password;
    StringWiper wipePassword(password);
    if (state.doEncrypt) {
        if (const int status = readPassword(common_, ui, PasswordUse::Enter, password); status != kExitDone)
            return status;
    }
    if (const MessageId problem = openHiddenFile(state, password); problem != msg::kNone) {
        // Without a password asked for, a first byte that only looks like "no password"
        // is no reason to fail: the report just has no hidden file.
        if (!passwordGiven)
            return kExitDone;
        // When a password was given, any problem opening the hidden file is a refusal.
        return *refuse(ui, problem);
    }
    Json hidden;
    // The name and size are read back from the state that openHiddenFile filled.
    hidden["name"] = state.dataPath;
    hidden["size"] = state.originalSize;
    report["hidden"] = hidden;
    return kExitDone;
}

} // namespace velmoran::cli
