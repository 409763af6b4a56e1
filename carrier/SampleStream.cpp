/*
 * Maps the two encoded carrier kinds, PNG and FLAC, to their reader and rewriter classes; every
 * other kind gets null. openSampleReader builds the reader, then opens it, and copies the reader's
 * own error() text into `error` when opening fails.
 */
#include "SampleStream.h"

#include "FlacCarrier.h"
#include "PngCarrier.h"

namespace velmoran {

bool isEncodedCarrier(CarrierKind kind)
{
    return kind == CarrierKind::Png || kind == CarrierKind::Flac;
}

std::unique_ptr<SampleReader> newSampleReader(CarrierKind kind)
{
    if (kind == CarrierKind::Png)
        return std::make_unique<PngSampleReader>();
    if (kind == CarrierKind::Flac)
        return std::make_unique<FlacSampleReader>();
    return nullptr;
}

std::unique_ptr<SampleRewriter> newSampleRewriter(CarrierKind kind)
{
    if (kind == CarrierKind::Png)
        return std::make_unique<PngRewriter>();
    if (kind == CarrierKind::Flac)
        return std::make_unique<FlacRewriter>();
    return nullptr;
}

std::unique_ptr<SampleReader> openSampleReader(CarrierKind kind, const std::string& path, std::string& error)
{
    auto reader = newSampleReader(kind);
    if (!reader) {
        error = "the file is neither a PNG picture nor a FLAC sound";
        return nullptr;
    }
    // Only a reader that opened is returned, so callers never get one that failed to open.
    if (!reader->open(path)) {
        error = reader->error();
        return nullptr;
    }
    return reader;
}

} // namespace velmoran
