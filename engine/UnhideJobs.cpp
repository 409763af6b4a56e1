#include "UnhideJobs.h"

#include "EncodedCarrierJobs.h"
#include "File.h"
#include "FileSystem.h"
#include "FormatConstants.h"
#include "FrameReader.h"
#include "MessageIds.h"
#include "Messages.h"
#include "RestoredFile.h"
#include "SampleRunStream.h"
#include "SampleWidths.h"
#include "TextLines.h"

#include <cerrno>

namespace velmoran {
namespace {

// Opens the source; false after `failedMessage`.
bool openSource(const JobState& state, Services& ui, MessageId failedMessage, File& source)
{
    source = File::openForReading(state.carrierPath);
    if (source.isOpen())
        return true;
    showFileMessage(ui, failedMessage, FileAction::Open, state.carrierPath, errno);
    return false;
}

} // namespace

JobResult restoreBlockSeries(JobState& state, Services& ui, FrameSource& frame, ReadEnd end)
{
    wipeString(state.incompletePath);
    RestoredFile restored;
    if (!restored.open(state.dataPath, ui))
        return JobResult::Failed;
    const BlockSeriesTarget target{restored.file(), state.dataPath, state.carrierPath,
                                   static_cast<std::uint64_t>(state.originalSize)};
    if (readBlockSeries(frame, state.cipher, ui, target, end) && restored.commit(ui))
        return JobResult::Done;
    state.incompletePath = restored.keepPart(ui);
    return JobResult::Failed;
}

JobResult decryptFromFile(JobState& state, Services& ui)
{
    WaitCursor wait(ui);
    File source;
    if (!openSource(state, ui, msg::kVefOpenFailed, source))
        return JobResult::Failed;
    RawSource frame(source, state.dataOffset);
    return restoreBlockSeries(state, ui, frame, ReadEnd::AtRecordedSize);
}

JobResult unhideFromBinaryCarrier(JobState& state, Services& ui)
{
    if (isEncodedCarrier(state.carrierKind))
        return unhideFromEncodedCarrier(state, ui);
    WaitCursor wait(ui);
    File source;
    if (!openSource(state, ui, msg::kCarrierOpenFailed, source))
        return JobResult::Failed;
    const SampleLayout layout = frameLayout(state, source.size());
    const int bits = layout.bits;
    if (!isSampleWidth(bits)) {
        ui.showMessage(msg::kSampleWidthUnsupported, formatMessage(msg::kSampleWidthUnsupported, bits), kJobMessage);
        return JobResult::Failed;
    }
    SampleRunStream samples(source, layout);
    const std::int64_t start = samples.streamOffset(state.dataOffset);
    if (start < 0) {
        showMessage(ui, msg::kDamagedOrWrongPassword);
        return JobResult::Failed;
    }
    SampleSource frame(samples, start, bits);
    return restoreBlockSeries(state, ui, frame, ReadEnd::AtRecordedSize);
}

JobResult unhideFromTextCarrier(JobState& state, Services& ui)
{
    WaitCursor wait(ui);
    File source;
    if (!openSource(state, ui, msg::kCarrierOpenFailed, source))
        return JobResult::Failed;
    LineReader reader(source);
    reader.seek(state.dataOffset);
    TextSource frame(reader);
    return restoreBlockSeries(state, ui, frame, ReadEnd::AfterShortBlock);
}

} // namespace velmoran
