/*
 * Gathers what the info command shows about a carrier or ".vef" from the state that identification
 * left, and measures a data file's frame against it. describeFile reads the file size itself. When
 * the check value can be read, it also writes doEncrypt back into the state. measureDataFit then
 * compares the frame with the capacity that description holds, and only when the geometry is
 * known.
 */
#include "FileDescription.h"

#include "Capacity.h"
#include "FileChecks.h"
#include "FormatConstants.h"
#include "HeaderReader.h"
#include "MessageIds.h"
#include "Paths.h"

#include <sys/stat.h>

namespace velmoran {
namespace {

CarrierSizeUnit sizeUnitOf(CarrierKind kind)
{
    if (kind == CarrierKind::Text)
        return CarrierSizeUnit::Lines;
    if (kind == CarrierKind::Png || kind == CarrierKind::Flac)
        return CarrierSizeUnit::Samples;
    return CarrierSizeUnit::Bytes;
}

std::int64_t fileSizeOf(const std::string& path)
{
    struct stat st {};
    // A failed stat gives -1, the value fileSize uses for a file that could not be read.
    if (::stat(path.c_str(), &st) != 0)
        return -1;
    return static_cast<std::int64_t>(st.st_size);
}

} // namespace

FileDescription describeFile(JobState& state, bool geometryGiven)
{
    FileDescription d;
    d.kind = state.carrierKind;
    d.holdsVef = state.isEncryptedFile;
    d.fileSize = fileSizeOf(state.carrierPath);
    d.sizeUnit = sizeUnitOf(state.carrierKind);
    d.textLinesEndAt = state.carrierKind == CarrierKind::Text ? state.textLinesEndAt : 0;
    if (d.holdsVef) {
        // A ".vef" has a fixed header and its whole file as carrier size; geometryKnown stays
        // false, so no capacity is computed.
        d.headerSize = kVefHeaderSize;
        d.carrierSize = d.fileSize;
    } else {
        d.carrierSize = state.carrierSize;
        // An unsupported carrier has a known geometry only when the caller supplied one.
        d.geometryKnown = state.carrierKind != CarrierKind::Unsupported || geometryGiven;
    }
    if (d.geometryKnown) {
        d.bitsPerSample = state.carrierBits;
        d.headerSize = state.carrierHeaderSize;
        d.capacity = carrierCapacity(state);
    }
    if (d.holdsVef || d.geometryKnown) {
        // The check value is probed only where a frame can be located. When the probe yields
        // nothing, passwordNeeded stays unknown and doEncrypt is left unchanged.
        if (const auto check = probeCheckValue(state)) {
            d.passwordNeeded = *check != kNoPasswordCheck;
            state.doEncrypt = *d.passwordNeeded;
        }
    }
    return d;
}

MessageId measureDataFit(const FileDescription& carrier, const std::string& dataPath, Services& ui, DataFit& fit)
{
    // A refusal from checkDataFile is passed on unchanged, though fit.size may already hold the
    // file's length.
    if (const MessageId refused = checkDataFile(dataPath, fit.size); refused != msg::kNone)
        return refused;
    const auto measure = measurePayload(dataPath, fileNameOf(dataPath), ui);
    if (!measure)
        return msg::kDataFileUnreadable;
    fit.compressedSize = measure->compressedSize;
    fit.frameLength = measure->frameLength;
    if (carrier.geometryKnown)
        fit.fits = carrier.capacity >= measure->frameLength;
    return msg::kNone;
}

} // namespace velmoran
