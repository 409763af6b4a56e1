#include "InfoCommand.h"

#include "Capacity.h"
#include "CommandSupport.h"
#include "Detectability.h"
#include "DetectabilityJson.h"
#include "FileChecks.h"
#include "FormatConstants.h"
#include "HeaderReader.h"
#include "InputChecks.h"
#include "MessageIds.h"
#include "PasswordInput.h"
#include "Paths.h"
#include "SecureMemory.h"
#include "StrongFormat.h"
#include "UnhideCommand.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace velmoran::cli {
namespace {

using Json = nlohmann::ordered_json;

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

const char* carrierSizeUnit(CarrierKind kind)
{
    if (kind == CarrierKind::Text)
        return "lines";
    // A PNG or FLAC carrier is measured in the samples that can carry, one bit each.
    if (kind == CarrierKind::Png || kind == CarrierKind::Flac)
        return "samples";
    return "bytes";
}

// The plain check value that follows a ".vef"'s header.
std::optional<std::uint8_t> vefCheckValue(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    std::uint8_t check = 0;
    const ssize_t got = ::pread(fd, &check, 1, static_cast<off_t>(kVefHeaderSize));
    ::close(fd);
    if (got != 1)
        return std::nullopt;
    return check;
}

// A JSON value, or null when not known.
template <typename T> Json orNull(const std::optional<T>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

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
    line("header size:", textOf(report["headerSize"]) + (report["headerSize"].is_null() ? "" : " bytes"));
    line("carrier size:", textOf(report["carrierSize"]) + " " + textOf(report["carrierSizeUnit"]));
    line("capacity:", textOf(report["capacity"]) + (report["capacity"].is_null() ? "" : " frame bytes"));
    line("password needed:", textOf(report["passwordNeeded"]));
    if (report.contains("detectability"))
        line("detectability:", textOf(report["detectability"]["line"]));
    if (report.contains("data")) {
        const Json& data = report["data"];
        line("data file:", textOf(data["path"]));
        line("  compressed:", textOf(data["compressedSize"]) + " bytes");
        line("  frame length:", textOf(data["frameLength"]) + " bytes");
        line("  fits:", textOf(data["fits"]));
    }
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
    quiet.quiet = true; // info runs no job: nothing to draw
    TerminalServices ui = makeServices(quiet);
    JobState state;
    Json report;
    const int status = run(state, ui, report);
    clearSecrets(state);
    if (status != kExitDone)
        return status;
    if (json_)
        std::printf("%s\n", report.dump(2).c_str());
    else
        printText(report);
    return kExitDone;
}

int InfoCommand::run(JobState& state, TerminalServices& ui, Json& report)
{
    if (const auto stop = refuse(ui, checkUnhideSource(file_)))
        return *stop;
    state.carrierPath = file_;
    state.carrierFileName = fileNameOf(file_);
    if (const int status = identifyUnhideSource(state, ui, geometry_, false); status != kExitDone)
        return status;

    std::error_code error;
    const auto fileSize = static_cast<std::int64_t>(std::filesystem::file_size(file_, error));
    const bool vef = state.isEncryptedFile;
    const bool geometryKnown = !vef && (state.carrierKind != CarrierKind::Unsupported || geometry_.given());
    std::optional<bool> passwordNeeded;
    if (vef) {
        if (const auto check = vefCheckValue(file_))
            passwordNeeded = *check != kNoPasswordCheck;
    } else if (geometryKnown) {
        passwordNeeded = state.doEncrypt;
    }

    report["file"] = file_;
    report["kind"] = kindName(state.carrierKind);
    report["fileSize"] = fileSize;
    report["bitsPerSample"] = geometryKnown ? Json(state.carrierBits) : Json(nullptr);
    report["headerSize"] = vef ? Json(kVefHeaderSize) : geometryKnown ? Json(state.carrierHeaderSize) : Json(nullptr);
    report["carrierSize"] = vef ? fileSize : state.carrierSize;
    report["carrierSizeUnit"] = carrierSizeUnit(state.carrierKind);
    report["capacity"] = geometryKnown ? Json(carrierCapacity(state)) : Json(nullptr);
    report["passwordNeeded"] = orNull(passwordNeeded);
    if (geometryKnown)
        report["detectability"] = detectabilityJson(measureDetectability(state));
    if (passwordNeeded)
        state.doEncrypt = *passwordNeeded;

    if (!data_.empty()) {
        if (const int status = addDataFit(state, ui, report); status != kExitDone)
            return status;
    }
    if (passwordNeeded)
        return addHiddenFile(state, ui, report);
    return kExitDone;
}

int InfoCommand::addDataFit(JobState& state, TerminalServices& ui, Json& report)
{
    std::int64_t size = 0;
    if (const auto stop = refuse(ui, checkDataFile(data_, size)))
        return *stop;
    const auto measure = measurePayload(data_, fileNameOf(data_), ui);
    if (!measure)
        return *refuse(ui, msg::kDataFileUnreadable);
    Json data;
    data["path"] = data_;
    data["size"] = size;
    data["compressedSize"] = measure->compressedSize;
    data["frameLength"] = measure->frameLength;
    data["fits"] = report["capacity"].is_null() ? Json(nullptr) : Json(carrierCapacity(state) >= measure->frameLength);
    report["data"] = data;
    return kExitDone;
}

// The recorded name and size: read when no password is needed or one was given.
int InfoCommand::addHiddenFile(JobState& state, TerminalServices& ui, Json& report)
{
    const bool passwordGiven = !common_.passwordFile.empty() || common_.passwordStdin;
    if (state.doEncrypt && !passwordGiven)
        return kExitDone;
    std::string password;
    StringWiper wipePassword(password);
    if (state.doEncrypt) {
        if (const int status = readPassword(common_, ui, PasswordUse::Enter, password); status != kExitDone)
            return status;
    }
    const HiddenHeaderOutcome outcome = readAnyHiddenHeader(state, password);
    if (outcome != HiddenHeaderOutcome::Done) {
        // Without a password asked for, a first byte that only looks like "no password"
        // is no reason to fail: the report just has no hidden file.
        if (!passwordGiven)
            return kExitDone;
        return *refuse(ui, hiddenHeaderMessage(outcome));
    }
    Json hidden;
    hidden["name"] = state.dataPath;
    hidden["size"] = state.originalSize;
    report["hidden"] = hidden;
    return kExitDone;
}

} // namespace velmoran::cli
