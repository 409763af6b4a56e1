/*
 * Runs the lowest-bit detectors over a carrier and turns their findings into reports, one-line
 * verdicts and bit-plane pictures. measureDetectability picks a sample source by carrier kind,
 * analyzes it, and keeps one ChannelReport per channel; the report's level is the worst channel's.
 * Text carriers are counted for trailing whitespace instead. The line builders read these reports,
 * and compare a before and an after report only when both have the same shape. runMeasuredHideJob
 * measures the carrier on either side of runHideJob from the same state, so both reports use one
 * path and one geometry.
 */
#include "Detectability.h"

#include "CarrierAnalysis.h"
#include "CarrierSamples.h"
#include "ChannelAnalysis.h"
#include "EncodedCarrierSamples.h"
#include "MessageIds.h"
#include "Messages.h"
#include "TextTrailing.h"
#include "Verdict.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace velmoran {
namespace {

constexpr int kGreenChannel = 1;

DetectLevel levelOf(steg::Level level)
{
    // This cast through int relies on steg::Level and DetectLevel having the same numeric values
    // in the same order.
    return static_cast<DetectLevel>(static_cast<int>(level));
}

CarrierDescriptor descriptorOf(CarrierKind kind, int bits, std::int64_t headerSize)
{
    // Only kind, bits and header size are filled in; every other descriptor field keeps its
    // default.
    CarrierDescriptor carrier;
    carrier.kind = kind;
    carrier.bitsPerSample = static_cast<std::uint8_t>(bits);
    carrier.headerSize = headerSize;
    return carrier;
}

void measureText(const std::string& path, DetectabilityReport& report)
{
    steg::TextFindings findings;
    // A failed read marks the report ReadFailed and leaves the line counts at zero and `text`
    // false.
    if (!steg::measureTrailingWhitespace(path, findings)) {
        report.status = DetectStatus::ReadFailed;
        return;
    }
    report.status = DetectStatus::Measured;
    report.text = true;
    report.lines = findings.lines;
    report.linesWithTrailingWhitespace = findings.trailingWhitespace;
    report.level = levelOf(steg::judgeText(findings));
}

ChannelReport channelReport(const std::string& name, const steg::ChannelFindings& f)
{
    ChannelReport c;
    c.name = name;
    c.samples = f.samples;
    c.spa = f.spa;
    c.rs = f.rs;
    c.rsUsable = steg::rsUsable(f.rs);
    c.chiSquareP = f.chiSquareP;
    for (const steg::PrefixPoint& p : f.prefixes)
        c.prefixes.push_back({p.fraction, p.pValue});
    c.level = levelOf(steg::judgeChannel(f));
    return c;
}

std::string number(double value)
{
    // Two decimals, with NaN or infinity shown as "n/a"; for example, 0.1234 gives "0.12".
    return std::isfinite(value) ? fmt::format("{:.2f}", value) : std::string("n/a");
}

std::string share(std::int64_t part, std::int64_t whole)
{
    // A whole percent. A `whole` of zero gives "0%" rather than a division by zero; 1 of 3 lines
    // gives "33%".
    return fmt::format("{:.0f}%", whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0);
}

double spaOf(const DetectabilityReport& report, std::size_t channel)
{
    // A missing channel or a non-finite estimate counts as 0, so the comparisons that use this
    // never meet NaN.
    if (channel >= report.channels.size() || !std::isfinite(report.channels[channel].spa))
        return 0.0;
    return report.channels[channel].spa;
}

// The channel with the highest Sample Pair estimate: what a reader looks at first.
std::size_t worstChannel(const DetectabilityReport& report)
{
    // Ties keep the lower index, and a report with at most one channel yields 0.
    std::size_t worst = 0;
    for (std::size_t c = 1; c < report.channels.size(); ++c)
        if (spaOf(report, c) > spaOf(report, worst))
            worst = c;
    return worst;
}

std::string lineWith(const DetectabilityReport& report, const std::string& detail)
{
    return formatMessage(msg::kDetectLineWithDetail, levelText(report.level), detail);
}

} // namespace

DetectabilityReport measureDetectability(const std::string& path, CarrierKind kind, int bits, std::int64_t headerSize)
{
    DetectabilityReport report;
    report.kind = kind;
    if (kind == CarrierKind::Text) {
        measureText(path, report);
        return report;
    }
    // An unsupported carrier with no bits given has nothing to read, so its status stays
    // Unsupported.
    if (kind == CarrierKind::Unsupported && bits == 0)
        return report;
    steg::SampleLayout layout;
    std::unique_ptr<steg::SampleSource> source;
    if (kind == CarrierKind::Png || kind == CarrierKind::Flac) {
        // Compressed samples: the carrier's own decoder hands them over.
        source = steg::openEncodedSamples(path, kind, layout.channelNames);
    } else {
        // For uncompressed kinds the layout comes from the descriptor, and a file that cannot be
        // opened or holds no samples stops here with its own status.
        switch (steg::describeSamples(path, descriptorOf(kind, bits, headerSize), layout)) {
        case steg::LayoutResult::OpenFailed:
            report.status = DetectStatus::ReadFailed;
            return report;
        case steg::LayoutResult::NoSamples:
            report.status = DetectStatus::NoSamples;
            return report;
        case steg::LayoutResult::Done:
            break;
        }
        source = steg::openSamples(path, layout);
    }
    std::vector<steg::ChannelFindings> findings;
    // A source that could not be opened and an analysis that did not finish both count as a failed
    // read.
    if (!source || steg::analyzeSamples(*source, findings) != steg::AnalysisResult::Done) {
        report.status = DetectStatus::ReadFailed;
        return report;
    }
    report.status = DetectStatus::Measured;
    for (std::size_t c = 0; c < findings.size(); ++c) {
        // Findings are matched to channel names by position, so the analyzer must return them in
        // layout order, with no more findings than there are names.
        report.channels.push_back(channelReport(layout.channelNames[c], findings[c]));
        // The overall level is the maximum over all channels, which depends on the enum's order
        // NoSign < Suspicious < Flagged. A report with no channels stays NoSign.
        report.level = std::max(report.level, report.channels.back().level);
    }
    return report;
}

DetectabilityReport checkCarrierFile(const std::string& path, int bits, std::int64_t headerSize)
{
    CarrierDescriptor carrier;
    // Accepted carriers and 4- or 8-bit bitmaps are measured with the geometry identification
    // found. Any other verdict is measured as Unsupported with the caller's bits and header, which
    // measureDetectability refuses when `bits` is 0.
    switch (analyzeCarrierFile(path, carrier)) {
    case CarrierVerdict::OpenFailed: {
        DetectabilityReport report;
        report.status = DetectStatus::ReadFailed;
        return report;
    }
    case CarrierVerdict::Accepted:
    case CarrierVerdict::Bitmap4Bit:
    case CarrierVerdict::Bitmap8Bit:
        return measureDetectability(path, carrier.kind, carrier.bitsPerSample, carrier.headerSize);
    default:
        return measureDetectability(path, CarrierKind::Unsupported, bits, headerSize);
    }
}

double evenPrefixShare(const ChannelReport& channel)
{
    double share = 0.0;
    // Prefixes are walked in order, and the walk stops at the first one whose p-value falls below
    // kChiSquareEven. For fractions 0.1, 0.2 and 0.3 where only the third falls below, the result
    // is 0.2.
    for (const PrefixReport& p : channel.prefixes) {
        if (p.pValue < steg::kChiSquareEven)
            break;
        share = p.fraction;
    }
    return share;
}

std::string levelText(DetectLevel level)
{
    switch (level) {
    case DetectLevel::Flagged:
        return loadString(msg::kDetectFlagged);
    case DetectLevel::Suspicious:
        return loadString(msg::kDetectSuspicious);
    default:
        return loadString(msg::kDetectNoSign);
    }
}

std::string detectabilityLine(const DetectabilityReport& report)
{
    if (!report.measured())
        return loadString(msg::kDetectNotMeasured);
    if (report.text)
        return lineWith(report,
                        formatMessage(msg::kDetectTextShare, share(report.linesWithTrailingWhitespace, report.lines)));
    // For a sample carrier, the line gives the verdict and the SPA estimate of the channel with
    // the highest estimate.
    const std::size_t c = worstChannel(report);
    return lineWith(report, formatMessage(msg::kDetectRate, "SPA", number(spaOf(report, c)), report.channels[c].name));
}

std::string detectabilityChangeLine(const DetectabilityReport& before, const DetectabilityReport& after)
{
    // Reports that differ in measurement, in kind or in channel count cannot be compared, so the
    // after report is described on its own.
    if (!before.measured() || !after.measured() || before.text != after.text ||
        before.channels.size() != after.channels.size())
        return detectabilityLine(after);
    if (after.text)
        return lineWith(after,
                        formatMessage(msg::kDetectTextChange, share(before.linesWithTrailingWhitespace, before.lines),
                                      share(after.linesWithTrailingWhitespace, after.lines)));
    const auto c = static_cast<std::size_t>(mostChangedChannel(before, after));
    return lineWith(after, formatMessage(msg::kDetectRateChange, "SPA", number(spaOf(before, c)),
                                         number(spaOf(after, c)), after.channels[c].name));
}

int mostChangedChannel(const DetectabilityReport& before, const DetectabilityReport& after)
{
    // When nothing moved, the default is the green channel (index 1) if there are at least two
    // channels, else 0. The strict `>` keeps the first of equal moves. With before SPA 0.1, 0.1,
    // 0.1 and after 0.1, 0.9, 0.3, the result is 1.
    std::size_t most = after.channels.size() > kGreenChannel ? kGreenChannel : 0;
    double largest = 0.0;
    for (std::size_t c = 0; c < after.channels.size() && c < before.channels.size(); ++c) {
        const double moved = std::fabs(spaOf(after, c) - spaOf(before, c));
        if (moved > largest) {
            largest = moved;
            most = c;
        }
    }
    return static_cast<int>(most);
}

LsbPicture lsbPlanePicture(const std::string& path, CarrierKind kind, int bits, std::int64_t headerSize, int channel,
                           int maxSide)
{
    LsbPicture picture;
    steg::SampleLayout layout;
    // Only uncompressed bitmaps whose layout can be described get a picture; every other case
    // returns an empty one.
    if (kind != CarrierKind::Bitmap || maxSide <= 0 ||
        steg::describeSamples(path, descriptorOf(kind, bits, headerSize), layout) != steg::LayoutResult::Done)
        return picture;
    const auto channels = static_cast<int>(layout.channelNames.size());
    if (channel < 0 || channel >= channels || layout.rowFrames <= 0)
        return picture;
    const std::int64_t width = layout.rowFrames;
    const std::int64_t rows = layout.frames / width;
    // The step is the longer side divided by maxSide, rounded up and at least 1. A 1000×600 bitmap
    // with maxSide 256 gives step 4 and a 250×150 picture.
    const std::int64_t step = std::max<std::int64_t>(1, (std::max(width, rows) + maxSide - 1) / maxSide);
    picture.width = static_cast<int>((width + step - 1) / step);
    picture.height = static_cast<int>((rows + step - 1) / step);
    picture.channel = layout.channelNames[static_cast<std::size_t>(channel)];
    // The pixels start black, so any row that is never read stays 0.
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height), 0);

    const auto source = steg::openSamples(path, layout);
    if (!source)
        return LsbPicture{};
    // Rows are stored bottom up unless the header's height is negative.
    std::vector<std::int32_t> line;
    std::int64_t frame = 0;
    // readLine returns how many frames it read, and `frame` counts all frames read so far, so the
    // row and column come from it. The loop ends when a read returns zero or less.
    for (std::int64_t got; (got = source->readLine(line)) > 0; frame += got) {
        const std::int64_t row = frame / width;
        if (row % step != 0)
            continue;
        // Bottom-up storage puts the first row read at the bottom of the picture: with 600 rows
        // and step 4, the height is 150 and row 0 lands at output row 149.
        const std::int64_t outRow = layout.topDown ? row / step : picture.height - 1 - row / step;
        for (std::int64_t i = 0; i < got; ++i) {
            // A frame's column adds its place in this read to the column where the read started.
            const std::int64_t x = frame % width + i;
            if (x % step != 0)
                continue;
            const auto at = static_cast<std::size_t>(outRow * picture.width + x / step);
            // Samples are interleaved by channel, so frame i of the chosen channel sits at
            // i*channels+channel. A set lowest bit becomes 255 (white) and a clear one 0 (black).
            picture.pixels[at] = (line[static_cast<std::size_t>(i * channels + channel)] & 1) ? 255 : 0;
        }
    }
    return picture;
}

namespace {

std::vector<LsbPicture> picturesOf(const JobState& state, const DetectabilityReport& report)
{
    std::vector<LsbPicture> pictures;
    // Only bitmaps that measured get pictures, one per channel in the report's channel order.
    if (state.carrierKind != CarrierKind::Bitmap || !report.measured())
        return pictures;
    for (std::size_t c = 0; c < report.channels.size(); ++c)
        pictures.push_back(lsbPlanePicture(state.carrierPath, state.carrierKind, state.carrierBits,
                                           state.carrierHeaderSize, static_cast<int>(c), kDetailPictureSide));
    return pictures;
}

} // namespace

JobOutcome runMeasuredHideJob(JobState& state, Services& ui, HideDetectability& detectability)
{
    // The output is reset first, so results from an earlier run never survive into this one.
    detectability = HideDetectability{};
    // Only a run that hides has a carrier to measure; an encrypt-only run leaves every report and
    // picture empty.
    const bool carrier = state.doHide;
    if (carrier) {
        detectability.before = measureDetectability(state);
        detectability.picturesBefore = picturesOf(state, detectability.before);
    }
    const JobOutcome outcome = runHideJob(state, ui);
    // The after report is taken only when the job ran to its end; otherwise it keeps its default
    // status, Unsupported, and measured() is false.
    if (carrier && outcome.jobDone) {
        detectability.after = measureDetectability(state);
        detectability.picturesAfter = picturesOf(state, detectability.after);
    }
    return outcome;
}

} // namespace velmoran
