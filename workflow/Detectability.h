#pragma once

#include "CarrierKind.h"
#include "JobSequences.h"
#include "JobState.h"
#include "Services.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmoran {

// How a carrier looks to the classic detectors of lowest-bit embedding, in the order
// from harmless to bad.
enum class DetectLevel { NoSign = 0, Suspicious = 1, Flagged = 2 };

enum class DetectStatus {
    Measured,    // every detector ran
    NoSamples,   // a carrier kind the detectors cannot read (a picture with a colour table)
    ReadFailed,  // the file could not be opened or read
    Unsupported, // not a carrier at all, or one of unknown geometry
};

struct PrefixReport {
    double fraction = 0.0;
    double pValue = -1.0; // negative: too few samples for the test
};

struct ChannelReport {
    std::string name; // "green", "left", "samples", ...
    std::uint64_t samples = 0;
    double spa = 0.0;     // Sample Pair Analysis' estimated rate
    double rs = 0.0;      // RS analysis' estimated rate
    bool rsUsable = true; // false: RS's quadratic had no usable root
    double chiSquareP = -1.0;
    std::vector<PrefixReport> prefixes;
    DetectLevel level = DetectLevel::NoSign;
};

struct DetectabilityReport {
    DetectStatus status = DetectStatus::Unsupported;
    CarrierKind kind = CarrierKind::None;
    std::vector<ChannelReport> channels; // carriers of samples
    bool text = false;                   // a text carrier: the line counts below
    std::int64_t lines = 0;
    std::int64_t linesWithTrailingWhitespace = 0;
    DetectLevel level = DetectLevel::NoSign;

    bool measured() const { return status == DetectStatus::Measured; }
    bool flagged() const { return measured() && level == DetectLevel::Flagged; }
};

// The carrier's geometry as identification left it in `state` (kind, bits, header size).
DetectabilityReport measureDetectability(const std::string& path, CarrierKind kind, int bits, std::int64_t headerSize);
inline DetectabilityReport measureDetectability(const JobState& state)
{
    return measureDetectability(state.carrierPath, state.carrierKind, state.carrierBits, state.carrierHeaderSize);
}

// Identifies the file at `path` as the hide side would (without converting anything) and
// measures it; a file of no known kind is measured as raw samples when `bits` is given
// (with `headerSize` bytes before them), else its status is Unsupported.
DetectabilityReport checkCarrierFile(const std::string& path, int bits, std::int64_t headerSize);

// The share of a channel, from its start, over which every chi-square prefix found the
// value pairs as even as random lowest bits leave them: where a sequentially written
// message seems to end. 0 when the first prefix already shows untouched samples.
double evenPrefixShare(const ChannelReport& channel);

// "no sign of hidden data", "suspicious", "would be flagged".
std::string levelText(DetectLevel level);
// One line for a finished hide: the verdict after it and how the measure that moved most
// went from before to after, e.g. "Standard LSB tests: would be flagged (SPA 0.10 → 1.00
// in the green channel)".
std::string detectabilityChangeLine(const DetectabilityReport& before, const DetectabilityReport& after);
// One line for a carrier on its own: "Standard LSB tests: suspicious (SPA 0.12 in the red channel)".
std::string detectabilityLine(const DetectabilityReport& report);

// A picture of a carrier's lowest-bit plane, one byte per pixel (0 or 255), top row
// first, scaled down by leaving out rows and columns so that no side exceeds `maxSide`.
// Leaving out, not averaging: an average of lowest bits would be grey everywhere.
struct LsbPicture {
    int width = 0;
    int height = 0;
    std::string channel;
    std::vector<std::uint8_t> pixels;
    bool empty() const { return pixels.empty(); }
};

// Empty for carriers that are no pictures of samples (sounds, texts, palette pictures).
// `channel` selects the colour channel by its index (0 blue, 1 green, 2 red).
LsbPicture lsbPlanePicture(const std::string& path, CarrierKind kind, int bits, std::int64_t headerSize, int channel,
                           int maxSide);

// The channel whose measures moved most between the two reports (the one a hide wrote
// into); the green channel of a picture when nothing moved.
int mostChangedChannel(const DetectabilityReport& before, const DetectabilityReport& after);

// The carrier before and after a hide: the measures, and for a picture the lowest-bit
// plane of every colour channel (at most kDetailPictureSide pixels a side).
inline constexpr int kDetailPictureSide = 256;
struct HideDetectability {
    DetectabilityReport before;
    DetectabilityReport after;
    std::vector<LsbPicture> picturesBefore;
    std::vector<LsbPicture> picturesAfter;
};

// Hides like runHideJob, and measures the carrier just before the job and after a job
// that ran to its end (an encrypt-only run measures nothing). The job's outcome is
// runHideJob's.
JobOutcome runMeasuredHideJob(JobState& state, Services& ui, HideDetectability& detectability);

} // namespace velmoran
