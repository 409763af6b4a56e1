#pragma once

#include "CarrierKind.h"
#include "CipherState.h"
#include "SampleLayout.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace velmoran {

// Everything the wizard pages choose and the carrier analysis and jobs compute.
// One instance is owned by the front end and handed to the libraries explicitly.
// Sizes and offsets are 64-bit so that large files never overflow them; strings
// are byte strings (UTF-8 as typed), never re-encoded.
struct JobState {
    bool isEncryptedFile = false;
    bool doHide = false;
    bool doEncrypt = false;
    bool doWipe = false;
    bool doBackup = false;
    bool keepCarrierTimes = false;
    bool carrierBackedUp = false; // hide: the backup was made before a picture conversion
    std::uint8_t carrierBits = 0;
    CarrierKind carrierKind = CarrierKind::None;
    std::int64_t carrierHeaderSize = 0; // the fixed offset of the first sample (earlier programs hid there)
    std::int64_t carrierSize = 0;       // bytes; for a text carrier its line count
    std::int64_t textLinesEndAt = 0;    // text carrier: only the lines before this one can carry (0: all)
    SampleLayout carrierSamples;        // the sample runs by the carrier's own headers; unknown for other kinds
    bool frameAtFixedOffset = false;    // unhide: the frame was found at carrierHeaderSize, not in carrierSamples
    std::int64_t originalSize = 0;      // hide: data file length; unhide: length recorded in the frame
    // hide: the data's compressed size, for the summary; none until checkCarrierFit or
    // measureCompressedSize measured it for the data and carrier now chosen, and none when
    // the data could not be read
    std::optional<std::int64_t> compressedSize;
    std::int64_t dataOffset = 0;        // unhide: where the block series starts
    std::string dataPath;
    std::string incompletePath; // unhide: where a failed restore kept its part; "" for none
    std::string dataFileName;
    std::string carrierPath;
    std::string carrierFileName;
    std::string password;
    CipherState cipher;
    // Format 2: chosen for a hide; found by the unhide side, which keeps the keys it
    // derived from the password so that the job need not pay for them again.
    std::uint8_t frameFormat = 1;
    std::array<std::uint8_t, 32> frameKey{};
    std::array<std::uint8_t, 32> framePlacesKey{};
};

// Overwrites the paths, the password and the key tables, and sets the carrier
// fields to their end values; called when the front end closes.
void clearSecrets(JobState& state);

} // namespace velmoran
