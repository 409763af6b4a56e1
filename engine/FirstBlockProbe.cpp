#include "FirstBlockProbe.h"

#include "EncodedCarrierJobs.h"
#include "FrameReader.h"
#include "SampleRunStream.h"
#include "SampleStream.h"
#include "SampleWidths.h"
#include "TextLines.h"

#include <string>

namespace velmoran {
namespace {

// Any length will do: a recorded size that disagrees is the unhide job's to report as damage.
bool decompresses(FrameSource& source, const JobState& state)
{
    return firstBlockLength(source, state.cipher) >= 0;
}

// The frame of a picture or sound stored compressed, read through its decoder.
bool encodedBlockInflates(const JobState& state)
{
    std::string why;
    auto reader = openSampleReader(state.carrierKind, state.carrierPath, why);
    if (!reader)
        return false;
    EncodedSampleSource source(std::move(reader));
    return source.skip(state.dataOffset) && decompresses(source, state);
}

// The frame in the sample runs where readHiddenHeader found it.
bool sampleBlockInflates(const JobState& state, File& file)
{
    const SampleLayout layout = frameLayout(state, file.size());
    if (!isSampleWidth(layout.bits))
        return false;
    SampleRunStream samples(file, layout);
    const std::int64_t start = samples.streamOffset(state.dataOffset);
    if (start < 0)
        return false;
    SampleSource source(samples, start, layout.bits);
    return decompresses(source, state);
}

} // namespace

bool firstBlockInflates(const JobState& state)
{
    if (isEncodedCarrier(state.carrierKind))
        return encodedBlockInflates(state);
    File file = File::openForReading(state.carrierPath);
    if (!file.isOpen())
        return false;
    if (state.carrierKind == CarrierKind::EncryptedFile) {
        RawSource source(file, state.dataOffset);
        return decompresses(source, state);
    }
    if (state.carrierKind == CarrierKind::Text) {
        LineReader lines(file);
        lines.seek(state.dataOffset);
        TextSource source(lines);
        return decompresses(source, state);
    }
    return sampleBlockInflates(state, file);
}

} // namespace velmoran
