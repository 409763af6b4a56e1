#include "HideCommand.h"

#include "CommandSupport.h"
#include "Detectability.h"
#include "FileChecks.h"
#include "HideCarrier.h"
#include "Interrupt.h"
#include "JobSequences.h"
#include "MessageIds.h"
#include "Messages.h"
#include "PasswordInput.h"
#include "Paths.h"
#include "StrongFormat.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace velmoran::cli {

CLI::App* HideCommand::setUp(CLI::App& app)
{
    CLI::App* sub = app.add_subcommand("hide", "Hide DATA inside CARRIER, changing CARRIER in place");
    sub->add_option("DATA", data_, "The file to hide")->required();
    sub->add_option("CARRIER", carrier_,
                    "The carrier: BMP/DIB, PNG, WAV, VOC, FLAC, text/HTML, or any file with --bits/--header")
        ->required();
    auto* noPassword =
        sub->add_flag("--no-password", noPassword_, "Hide without a password: anyone with this tool can unhide DATA");
    sub->add_option("--format", format_,
                    "2: Velmoran format 2 (a password that withstands guessing; only Velmoran 2 or later restores "
                    "it). Default: 1, format 1.1")
        ->check(CLI::IsMember({1, 2}))
        ->type_name("1|2");
    sub->add_flag("--wipe", wipe_, "Wipe DATA after it was hidden successfully");
    sub->add_flag("--backup", backup_, "First copy CARRIER to \"Copy of CARRIER\" beside it");
    sub->add_flag("-y,--yes", yes_, "Replace an existing backup (by default it is kept)");
    sub->add_flag("--touch", touch_, "Let the carrier's date and time change (by default they are kept)");
    auto* convert = sub->add_flag("--convert", convert_,
                                  "Convert a 4-bit or 8-bit BMP carrier to 24 bits, a palette or low-depth PNG to 8 "
                                  "bits per sample");
    auto* noConvert = sub->add_flag("--no-convert", noConvert_, "Keep an 8-bit BMP carrier as it is");
    convert->excludes(noConvert);
    addGeometryOptions(*sub, geometry_);
    addCommonOptions(*sub, common_);
    // A password both refused and given is a mistake in the command line, not a choice.
    noPassword->excludes(sub->get_option("--password-file"));
    noPassword->excludes(sub->get_option("--password-stdin"));
    return sub;
}

int HideCommand::execute()
{
    TerminalServices ui = makeServices(common_);
    if (convert_ || noConvert_) {
        ui.presetAnswer(msg::kAskConvert4BitBitmap, convert_ ? Answer::Yes : Answer::No);
        ui.presetAnswer(msg::kAskConvert8BitBitmap, convert_ ? Answer::Yes : Answer::No);
        ui.presetAnswer(msg::kAskConvertPng, convert_ ? Answer::Yes : Answer::No);
    }
    // A 16-colour or palette PNG picture cannot carry unconverted: only --convert helps.
    ui.hintFor(msg::kAskConvert4BitBitmap, msg::kCli4BitNotConverted);
    ui.hintFor(msg::kAskConvertPng, msg::kCliPngNotConverted);
    ui.hintFor(msg::kAskConvert8BitBitmap, msg::kCliAnswerConvert);
    if (yes_)
        ui.presetAnswer(msg::kAskOverwriteBackup, Answer::Yes);

    JobState state;
    const int status = run(state, ui);
    clearSecrets(state);
    return status;
}

int HideCommand::run(JobState& state, TerminalServices& ui)
{
    // The data-file page.
    state.doHide = true;
    state.doEncrypt = !noPassword_;
    state.doWipe = wipe_;
    state.frameFormat = static_cast<std::uint8_t>(format_);
    // Format 2's only secret is the password.
    if (noPassword_ && format_ == 2) {
        showMessage(ui, msg::kStrongFormatNeedsPassword);
        return kExitUsage;
    }
    if (const auto stop = refuseFile(ui, checkDataFile(data_, state.originalSize, largestDataFile(format_)), data_))
        return *stop;
    state.dataPath = data_;
    state.dataFileName = fileNameOf(data_);

    // The carrier page's checks that touch no file come before the password is asked.
    state.doBackup = backup_;
    state.keepCarrierTimes = !touch_;
    if (const auto stop = refuseFile(ui, checkCarrierFile(carrier_), carrier_))
        return *stop;
    state.carrierPath = carrier_;
    state.carrierFileName = fileNameOf(carrier_);
    if (const auto stop = refuse(ui, checkCarrierAgainstData(state.carrierPath, state.dataPath)))
        return *stop;

    // The password page, before identification may convert the carrier.
    if (state.doEncrypt) {
        if (const int status = readPassword(common_, ui, PasswordUse::Choose, state.password); status != kExitDone)
            return status;
    }

    if (const int status = settleCarrier(state, ui); status != kExitDone)
        return status;
    HideDetectability detectability;
    const JobOutcome outcome = runMeasuredHideJob(state, ui, detectability, BackupFailure::Stop);
    if (outcome.jobDone)
        std::printf("%s\n", detectabilityChangeLine(detectability.before, detectability.after).c_str());
    return allDone(outcome) ? kExitDone : kExitFailed;
}

// Identification (which keeps the carrier's times across a picture conversion), the
// geometry of an unsupported carrier and the capacity check.
int HideCommand::settleCarrier(JobState& state, TerminalServices& ui)
{
    bool identified = false;
    {
        // A conversion rewrites the picture before the job: it is never cut off half-way.
        const DeferredInterrupts whole;
        identified = identifyHideCarrier(state, ui, BackupFailure::Stop);
    }
    if (!identified) {
        // A 4-bit picture answered with --no-convert: identification leaves that unsaid.
        if (noConvert_ && state.carrierKind == CarrierKind::Bitmap && state.carrierBits == 4)
            showMessage(ui, msg::kCli4BitNotConverted);
        // Likewise a palette or low-depth PNG, which identification leaves with no samples.
        if (noConvert_ && state.carrierKind == CarrierKind::Png && state.carrierSize == 0)
            showMessage(ui, msg::kCliPngNotConverted);
        return refusedStatus(ui);
    }
    if (state.frameFormat == 2) {
        bool largeShare = false;
        if (const auto stop = refuse(ui, checkStrongCarrier(state, ui, &largeShare)))
            return *stop;
        if (largeShare)
            showMessage(ui, msg::kStrongFormatLargeShare);
        return kExitDone;
    }
    if (state.carrierKind == CarrierKind::Unsupported) {
        if (const auto stop =
                settleUnsupported(state, ui, geometry_, msg::kAskHideInUnsupported, msg::kHeaderSizeEmpty))
            return *stop;
        PleaseWait box(ui, loadString(msg::kCheckingCarrierSize));
        if (checkCarrierFit(state, ui) == CarrierFit::TooSmall)
            return *refuse(ui, msg::kUnsupportedCarrierTooSmall);
        return kExitDone;
    }
    if (checkCarrierFit(state, ui) == CarrierFit::TooSmall)
        return *refuse(ui, msg::kCarrierTooSmall);
    return kExitDone;
}

} // namespace velmoran::cli
