/*
 * Wraps carrier identification for the hide side. When times are kept, identifyHideCarrier saves
 * the carrier's status, then passes identifyAndHandleCarrierFile a HideConversionSteps whose hooks
 * refuse a conversion that would still be too small and make the requested backup first. It
 * restores the status afterwards. checkCarrierFit and measureCompressedSize measure the data file
 * into the shared JobState. Each of them resets compressedSize first, so a failed read leaves no
 * earlier figure behind.
 */
#include "HideCarrier.h"

#include "Capacity.h"
#include "CarrierBackup.h"
#include "CarrierIdentification.h"
#include "CarrierStatus.h"
#include "MessageIds.h"
#include "Messages.h"
#include "StrongFormat.h"

namespace velmoran {
namespace {

class HideConversionSteps : public ConversionSteps {
public:
    HideConversionSteps(JobState& state, Services& ui, BackupFailure onBackupFailure)
        : state_(state), ui_(ui), onBackupFailure_(onBackupFailure)
    {
    }

    bool convertedPictureFits(std::int64_t capacity) override
    {
        const auto measure = measurePayload(state_.dataPath, state_.dataFileName, ui_);
        // A data file that cannot be read is the job's to report, not the picture's.
        if (!measure || measure->frameLength <= capacity)
            return true;
        showMessage(ui_, msg::kCarrierTooSmall, kPageMessage);
        return false;
    }

    bool beforeConversion() override
    {
        if (!state_.doBackup)
            return true;
        ui_.pumpMessages();
        const BackupResult result = backupCarrier(state_, ui_);
        // Set even when the backup failed. runHideJob backs up only while this flag is clear, so
        // it does not try again.
        state_.carrierBackedUp = true;
        // With GoOn a failed backup still lets the conversion go ahead; with Stop, false ends
        // identification before the picture is rewritten.
        return result != BackupResult::Failed || onBackupFailure_ == BackupFailure::GoOn;
    }

private:
    JobState& state_;
    Services& ui_;
    BackupFailure onBackupFailure_;
};

} // namespace

bool restoreCarrierTimes(const std::string& carrierPath, const CarrierStatus& status, Services& ui)
{
    // A status that was never saved has nothing to give back and counts as success.
    if (!status.saved || restoreCarrierStatus(carrierPath, status))
        return true;
    ui.showMessage(msg::kCarrierTimesNotRestored, formatMessage(msg::kCarrierTimesNotRestored, carrierPath),
                   kJobMessage);
    return false;
}

bool identifyHideCarrier(JobState& state, Services& ui, BackupFailure onBackupFailure)
{
    state.carrierBackedUp = false;
    state.compressedSize.reset();
    const bool keepTimes = state.keepCarrierTimes;
    const CarrierStatus original = keepTimes ? saveCarrierStatus(state.carrierPath) : CarrierStatus{};
    HideConversionSteps steps(state, ui, onBackupFailure);
    const bool usable = identifyAndHandleCarrierFile(state, ui, false, &steps);
    // Runs whatever identification returned. A failed restore shows its message but does not
    // change the result.
    if (keepTimes)
        restoreCarrierTimes(state.carrierPath, original, ui);
    return usable;
}

CarrierFit checkCarrierFit(JobState& state, Services& ui)
{
    const auto measure = measurePayload(state.dataPath, state.dataFileName, ui);
    state.compressedSize.reset();
    if (!measure)
        return CarrierFit::DataUnreadable;
    state.compressedSize = measure->compressedSize;
    // With a capacity of 1000, a frame of 1000 bytes fits and one of 1001 is TooSmall.
    if (carrierCapacity(state) >= measure->frameLength)
        return CarrierFit::Fits;
    // A text whose lines are cut short by a long one: the reason comes before the verdict.
    if (state.carrierKind == CarrierKind::Text && state.textLinesEndAt > 0)
        ui.showMessage(msg::kTextLinesEndAt, formatMessage(msg::kTextLinesEndAt, std::to_string(state.textLinesEndAt)),
                       kJobMessage);
    return CarrierFit::TooSmall;
}

bool measureCompressedSize(JobState& state, Services& ui)
{
    if (state.frameFormat == 2)
        return measureStrongCompressedSize(state);
    const auto measure = measurePayload(state.dataPath, state.dataFileName, ui);
    state.compressedSize.reset();
    if (!measure)
        return false;
    state.compressedSize = measure->compressedSize;
    return true;
}

} // namespace velmoran
