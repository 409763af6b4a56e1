/*
 * Implements the encrypt verb. run fills a JobState for a job that enciphers without hiding,
 * checks the data file and the output name, asks before overwriting, reads the chosen password,
 * and hands the state to runHideJob. execute creates the terminal services from the common options
 * and calls clearSecrets on the state after run returns. Because every early return in run passes
 * back through execute, the clearing happens on every path.
 */
#include "EncryptCommand.h"

#include "CommandSupport.h"
#include "EncryptedName.h"
#include "FileChecks.h"
#include "JobSequences.h"
#include "PasswordInput.h"
#include "Paths.h"

#include <CLI/CLI.hpp>

namespace velmoran::cli {

CLI::App* EncryptCommand::setUp(CLI::App& app)
{
    CLI::App* sub = app.add_subcommand("encrypt", "Write DATA as a Velmoran Encrypted File (.vef)");
    sub->add_option("DATA", data_, "The file to encrypt")->required();
    sub->add_option("-o,--output", out_,
                    "The file to write; \".vef\" is added when the name does not end in it. Default: DATA's name + "
                    "\".vef\" in the current folder")
        ->type_name("OUT");
    sub->add_flag("--wipe", wipe_, "Wipe DATA after it was encrypted successfully");
    sub->add_flag("-f,--force", force_, "Overwrite an existing OUT");
    sub->add_option("--format", format_,
                    "2: Velmoran format 2 (a password that withstands guessing; only Velmoran 2 or later restores "
                    "it). Default: 1, format 1.1")
        ->check(CLI::IsMember({1, 2}))
        ->type_name("1|2");
    addCommonOptions(*sub, common_);
    return sub;
}

int EncryptCommand::execute()
{
    TerminalServices ui = makeServices(common_);
    JobState state;
    const int status = run(state, ui);
    clearSecrets(state);
    return status;
}

int EncryptCommand::run(JobState& state, TerminalServices& ui)
{
    state.doHide = false;
    state.doEncrypt = true;
    state.doWipe = wipe_;
    // --format is limited to 1 or 2 at parse time, so the narrowing cast keeps the value.
    state.frameFormat = static_cast<std::uint8_t>(format_);
    // The chosen format sets the size limit that the data file check uses. A refusal names the
    // data path together with the system's reason.
    if (const auto stop = refuseFile(ui, checkDataFile(data_, state.originalSize, largestDataFile(format_)), data_))
        return *stop;
    state.dataPath = data_;
    state.dataFileName = fileNameOf(data_);

    // As on the name page: a name that does not end in ".vef" gets it, so that the unhide
    // side recognises the file by its name.
    // The name as given is checked too: "-o DATA" is refused, not turned into DATA.vef.
    if (const auto stop = refuse(ui, out_.empty() ? msg::kNone : checkEncryptedFileName(out_, state.dataPath)))
        return *stop;
    // Without -o, the name is built from the data file's name. With -o, a name such as "report"
    // becomes "report.vef".
    const std::string out = out_.empty() ? defaultEncryptedFileName(state.dataFileName) : withVefExtension(out_);
    // The final name is checked again, because adding ".vef" can produce a name the first check
    // never saw.
    if (const auto stop = refuse(ui, checkEncryptedFileName(out, state.dataPath)))
        return *stop;
    // This question comes before the password, so a refused overwrite never asks for one.
    if (const auto stop = confirmOverwrite(ui, out, force_))
        return *stop;
    // The output takes the carrier's place in the state, because the job writes to carrierPath.
    state.carrierPath = out;
    state.carrierFileName = fileNameOf(out);

    if (const int status = readPassword(common_, ui, PasswordUse::Choose, state.password); status != kExitDone)
        return status;

    const JobOutcome outcome = runHideJob(state, ui);
    // Any outcome that allDone does not accept exits with kExitFailed.
    return allDone(outcome) ? kExitDone : kExitFailed;
}

} // namespace velmoran::cli
