#pragma once

#include "FrameReader.h"
#include "HideJobs.h"
#include "JobState.h"
#include "SampleStream.h"
#include "Services.h"

#include <memory>
#include <string>
#include <vector>

namespace velmoran {

// PNG and FLAC carriers: their samples are stored compressed, so hiding decodes the carrier
// unit by unit, sets the lowest bits and encodes it again into a temporary file beside it,
// which replaces the carrier only once it is complete. Frame byte i lies in the lowest bits
// of carrying samples 8i .. 8i+7 (bit j in sample 8i+j), in the carrier's sample order.

// Hides the data file in the PNG or FLAC carrier the request names, with the contract of
// hideInBinaryCarrier; after JobResult::Failed the carrier is untouched.
JobResult hideInEncodedCarrier(const HideRequest& request, CipherState& cipher, Services& ui);

// Frame bytes from the carrying samples of a PNG or FLAC carrier. position() counts frame
// bytes from the first sample, which is what the unhide job is given back to skip.
class EncodedSampleSource : public FrameSource {
public:
    explicit EncodedSampleSource(std::unique_ptr<SampleReader> reader) : reader_(std::move(reader)) {}
    bool take(std::uint8_t* out, std::size_t count) override;
    bool failed() const override { return !reader_->error().empty(); }
    std::int64_t position() const override { return position_; }
    std::string failureText() const override { return reader_->error(); }
    // Passes over `count` frame bytes.
    bool skip(std::int64_t count);

private:
    std::unique_ptr<SampleReader> reader_;
    std::vector<std::int32_t> samples_;
    std::int64_t position_ = 0;
};

// Restores the hidden file from a PNG or FLAC carrier, with the contract of
// unhideFromBinaryCarrier.
JobResult unhideFromEncodedCarrier(JobState& state, Services& ui);

} // namespace velmoran
