#pragma once

#include "JobResult.h"
#include "JobState.h"
#include "RecordingServices.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmoran::test {

// How a test drives the engine: the state the pages would leave, then the job.
struct Carrier {
    CarrierKind kind = CarrierKind::EncryptedFile;
    int bits = 0;
    std::int64_t headerSize = 0;
};

// Runs the matching hide job on files that already exist.
JobResult runHide(const Carrier& carrier, const std::string& carrierPath, const std::string& dataPath,
            const std::string& password, RecordingServices& ui);

struct UnhideResult {
    bool headerRead = false;
    bool restored = false;
    std::string recordedName;
    std::int64_t recordedSize = 0;
};

// Reads the header (probing the check value as the unhide pages do) and runs the
// matching unhide job into `outPath`.
UnhideResult runUnhide(const Carrier& carrier, const std::string& sourcePath, const std::string& outPath,
                       const std::string& password, RecordingServices& ui);

// Number of lines a text carrier is measured with: its CR LF line ends after the first.
std::int64_t lineCountOf(const std::vector<std::uint8_t>& text);

} // namespace velmoran::test
