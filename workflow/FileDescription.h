#pragma once

#include "CarrierKind.h"
#include "JobState.h"
#include "MessageIds.h"
#include "Services.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velmoran {

// The unit a carrier's size is counted in.
enum class CarrierSizeUnit {
    Bytes,   // sample carriers and ".vef"s
    Lines,   // text carriers
    Samples, // PNG and FLAC carriers: the samples that can carry, one bit each
};

// What a carrier or ".vef" is, as the info command shows it.
struct FileDescription {
    CarrierKind kind = CarrierKind::None;
    bool holdsVef = false;        // a ".vef": its frame follows its header, it has no samples
    std::int64_t fileSize = 0;    // bytes; -1 when it could not be read
    bool geometryKnown = false;   // a carrier whose bits, header and capacity are known
    int bitsPerSample = 0;        // geometryKnown only
    std::int64_t headerSize = 0;  // geometryKnown, or the ".vef"'s header
    std::int64_t carrierSize = 0; // in sizeUnit
    CarrierSizeUnit sizeUnit = CarrierSizeUnit::Bytes;
    std::int64_t capacity = 0;          // frame bytes; geometryKnown only
    std::optional<bool> passwordNeeded; // unknown without a geometry or when the check value cannot be read
    std::int64_t textLinesEndAt = 0;    // text: only the lines before this one can carry (0: all of them)
};

// Describes the file at state.carrierPath once identifyUnhideSource has identified it (and
// an unsupported carrier's geometry was given, `geometryGiven`). Sets doEncrypt from the
// check value when that could be read.
FileDescription describeFile(JobState& state, bool geometryGiven);

// How a data file's frame measures against a carrier.
struct DataFit {
    std::int64_t size = 0; // the data file's length
    std::int64_t compressedSize = 0;
    std::int64_t frameLength = 0; // every byte the frame takes
    std::optional<bool> fits;     // unknown without the carrier's capacity
};

// Measures the data file at `dataPath` as a hide would and compares it with the
// description's capacity. msg::kNone on success, else the message (138, 139, 140, 1102).
MessageId measureDataFit(const FileDescription& carrier, const std::string& dataPath, Services& ui, DataFit& fit);

} // namespace velmoran
