/*
 * Runs the unhide subcommand page by page: check and identify SOURCE, read a password when the
 * source needs one, open the hidden file, settle and check the restore name, then run the job.
 * Each step yields kExitDone or the status after a message it showed, and run stops at the first
 * other status. execute owns the JobState and clears its secrets whatever run returned.
 */
#include "UnhideCommand.h"

#include "CommandSupport.h"
#include "FileChecks.h"
#include "InputChecks.h"
#include "JobSequences.h"
#include "MessageIds.h"
#include "Messages.h"
#include "PasswordInput.h"
#include "Paths.h"
#include "SecureMemory.h"
#include "StrongFormat.h"
#include "UnhideSource.h"

#include <CLI/CLI.hpp>

namespace velmoran::cli {

// Extends the library's identification with geometry: encrypted files and supported carriers are
// done at once, while an unsupported carrier continues only when askGeometry is set or geometry
// options were given.
int identifyUnhideSource(JobState& state, TerminalServices& ui, const GeometryOptions& geometry, bool askGeometry)
{
    switch (identifyUnhideSource(state, ui)) {
    case UnhideSource::Refused:
        return refusedStatus(ui);
    case UnhideSource::EncryptedFile:
    case UnhideSource::Carrier:
        return kExitDone;
    case UnhideSource::UnsupportedCarrier:
        break;
    }
    // E.g. with askGeometry false and no geometry options, an unsupported carrier stays as
    // identified, with no geometry settled and no password probe.
    if (!askGeometry && !geometry.given())
        return kExitDone;
    if (const auto stop =
            settleUnsupported(state, ui, geometry, msg::kAskUnhideFromUnsupported, msg::kUnhideHeaderSizeEmpty))
        return *stop;
    if (const auto stop = refuse(ui, probePasswordNeed(state)))
        return *stop;
    return kExitDone;
}

CLI::App* UnhideCommand::setUp(CLI::App& app)
{
    CLI::App* sub = app.add_subcommand("unhide", "Restore the file hidden in a carrier or encrypted in a .vef");
    sub->add_option("SOURCE", source_,
                    "The carrier or the .vef (known by its content, or by a name ending in \".vef\")")
        ->required();
    sub->add_option("-o,--output", out_,
                    "The file to restore to. Default: the name recorded in SOURCE, in the current folder")
        ->type_name("OUT");
    sub->add_flag("--wipe", wipe_, "Wipe SOURCE after everything was restored from it");
    sub->add_flag("-f,--force", force_, "Overwrite an existing OUT");
    addGeometryOptions(*sub, geometry_);
    addCommonOptions(*sub, common_);
    return sub;
}

int UnhideCommand::execute()
{
    TerminalServices ui = makeServices(common_);
    JobState state;
    const int status = run(state, ui);
    // Runs after every return from run, so a password copied into state is cleared even after a
    // refusal.
    clearSecrets(state);
    return status;
}

int UnhideCommand::run(JobState& state, TerminalServices& ui)
{
    // The unhide file page.
    state.doWipe = wipe_;
    if (const auto stop = refuseFile(ui, checkUnhideSource(source_), source_))
        return *stop;
    state.carrierPath = source_;
    state.carrierFileName = fileNameOf(source_);
    if (const int status = identifyUnhideSource(state, ui, geometry_, true); status != kExitDone)
        return status;

    // The password page: a carrier written without a password ignores a given one.
    std::string password;
    StringWiper wipePassword(password);
    // doEncrypt, set by identification, decides whether a password is read; when it is false,
    // openHiddenFile gets an empty one even if a password option was given.
    if (state.doEncrypt) {
        if (const int status = readPassword(common_, ui, PasswordUse::Enter, password); status != kExitDone)
            return status;
    }
    if (const auto stop = refuse(ui, openHiddenFile(state, password)))
        return *stop;
    state.password = password;

    // The restore-name page; the same-file check comes before the overwrite question so
    // that "-o SOURCE" is refused rather than asked about.
    if (!out_.empty()) {
        // The recorded name is wiped before -o replaces it.
        wipeString(state.dataPath);
        state.dataPath = out_;
    }
    if (const auto stop = refuse(ui, checkRestoreAgainstSource(state)))
        return *stop;
    // --force skips the question, but the name check after it still applies.
    if (const auto stop = confirmOverwrite(ui, state.dataPath, force_))
        return *stop;
    if (const auto stop = refuseFile(ui, checkRestoreName(state.dataPath), state.dataPath))
        return *stop;
    state.dataFileName = fileNameOf(state.dataPath);

    const JobOutcome outcome = runUnhideJob(state, ui);
    // Any outcome short of allDone exits with kExitFailed, not with interruptedStatus.
    return allDone(outcome) ? kExitDone : kExitFailed;
}

} // namespace velmoran::cli
