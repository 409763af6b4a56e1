#include "UnhideJobs.h"

#include "EncodedCarrierJobs.h"
#include "File.h"
#include "FileSystem.h"
#include "FormatConstants.h"
#include "FrameReader.h"
#include "MessageIds.h"
#include "Messages.h"
#include "SampleWidths.h"
#include "TextLines.h"

namespace velmoran {
namespace {

// Opens source and restored file; false after the matching message.
bool openBoth(const JobState& state, Services& ui, int sourceFailedMessage, File& source, File& restored)
{
    source = File::openForReading(state.carrierPath);
    if (!source.isOpen()) {
        showMessage(ui, sourceFailedMessage);
        return false;
    }
    restored = File::create(state.dataPath);
    if (!restored.isOpen()) {
        showMessage(ui, msg::kRestoreOpenFailed);
        return false;
    }
    return true;
}

bool finish(const JobState& state, Services& ui, File& restored)
{
    if (restored.close())
        return true;
    ui.showMessage(msg::kWriteFailed, formatMessage(msg::kWriteFailed, state.dataPath, lastErrorText()), kJobMessage);
    return false;
}

} // namespace

bool decryptFromFile(JobState& state, Services& ui)
{
    WaitCursor wait(ui);
    File source, restored;
    if (!openBoth(state, ui, msg::kVefOpenFailed, source, restored))
        return false;
    RawSource frame(source, state.dataOffset);
    const BlockSeriesTarget target{restored, state.dataPath, state.carrierPath,
                                   static_cast<std::uint64_t>(state.originalSize), msg::kDecompressionError};
    return readBlockSeries(frame, state.cipher, ui, target, ReadEnd::AtRecordedSize) && finish(state, ui, restored);
}

bool unhideFromBinaryCarrier(JobState& state, Services& ui)
{
    if (isEncodedCarrier(state.carrierKind))
        return unhideFromEncodedCarrier(state, ui);
    WaitCursor wait(ui);
    File source, restored;
    if (!openBoth(state, ui, msg::kCarrierOpenFailed, source, restored))
        return false;
    const int bits = state.carrierBits;
    if (!isSampleWidth(bits)) {
        ui.showMessage(msg::kSampleWidthUnsupported, formatMessage(msg::kSampleWidthUnsupported, bits), kJobMessage);
        return false;
    }
    SampleSource frame(source, state.dataOffset, bits);
    const BlockSeriesTarget target{restored, state.dataPath, state.carrierPath,
                                   static_cast<std::uint64_t>(state.originalSize), msg::kCompressionError};
    return readBlockSeries(frame, state.cipher, ui, target, ReadEnd::AtRecordedSize) && finish(state, ui, restored);
}

bool unhideFromTextCarrier(JobState& state, Services& ui)
{
    WaitCursor wait(ui);
    File source, restored;
    if (!openBoth(state, ui, msg::kCarrierOpenFailed, source, restored))
        return false;
    LineReader reader(source);
    reader.seek(state.dataOffset);
    TextSource frame(reader);
    const BlockSeriesTarget target{restored, state.dataPath, state.carrierPath,
                                   static_cast<std::uint64_t>(state.originalSize), msg::kCompressionError};
    return readBlockSeries(frame, state.cipher, ui, target, ReadEnd::AfterShortBlock) && finish(state, ui, restored);
}

} // namespace velmoran
