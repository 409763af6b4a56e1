/*
 * Runs the chi-square, sample-pair and RS detectors over every channel of a sample source in a
 * single pass. Each line the source yields is split into one channel at a time, fed to that
 * channel's three accumulators, and checked against the prefix boundaries for the growing-prefix
 * chi-square points. Once the source is drained, each channel's totals and estimates are copied
 * into its findings.
 */
#include "ChannelAnalysis.h"

#include "ChiSquare.h"
#include "RsAnalysis.h"
#include "SamplePairs.h"

#include <algorithm>

namespace velmoran::steg {
namespace {

struct ChannelState {
    explicit ChannelState(int bits) : histogram(bits), rs(bits) {}
    PairHistogram histogram;
    SamplePairs pairs;
    RsAnalysis rs;
    // The next prefix boundary, 1..kPrefixSteps, still to be measured; once past kPrefixSteps no
    // more points are taken.
    int nextStep = 1;
};

} // namespace

AnalysisResult analyzeSamples(SampleSource& source, std::vector<ChannelFindings>& channels)
{
    const int count = source.channelCount();
    const std::size_t stride = static_cast<std::size_t>(count);
    std::vector<ChannelState> states;
    states.reserve(stride);
    for (int c = 0; c < count; ++c)
        states.emplace_back(source.sampleBits());
    channels.assign(stride, ChannelFindings{});
    // Raised to 1 so that a source claiming no frames puts every prefix boundary at its first
    // line.
    const std::uint64_t frames = std::max<std::uint64_t>(source.frameCount(), 1);

    std::vector<std::int32_t> line, channel;
    for (;;) {
        const std::int64_t got = source.readLine(line);
        if (got < 0)
            return AnalysisResult::ReadFailed;
        if (got == 0)
            break;
        const auto n = static_cast<std::size_t>(got);
        channel.resize(n);
        for (std::size_t c = 0; c < stride; ++c) {
            ChannelState& state = states[c];
            // One channel's samples side by side: the detectors' loops run over contiguous memory.
            for (std::size_t i = 0; i < n; ++i)
                channel[i] = line[i * stride + c];
            state.histogram.add(channel.data(), n, 1);
            state.pairs.addLine(channel.data(), n, 1);
            state.rs.addLine(channel.data(), n, 1);
            // A line may pass several prefix boundaries: each is measured where it ends.
            const std::uint64_t done = state.histogram.total();
            // Example: with 1000 frames, a first line that brings 120 samples passes two
            // boundaries (2400 >= 1000 and >= 2000), giving points at 0.05 and 0.10 with the
            // p-value of those 120 samples.
            if (state.nextStep <= kPrefixSteps && done * kPrefixSteps >= frames * state.nextStep) {
                const double p = state.histogram.pValue();
                while (state.nextStep <= kPrefixSteps && done * kPrefixSteps >= frames * state.nextStep) {
                    channels[c].prefixes.push_back({static_cast<double>(state.nextStep) / kPrefixSteps, p});
                    ++state.nextStep;
                }
            }
        }
    }
    // A source that yields no line, or has no channels, gives Empty.
    if (states.empty() || states[0].histogram.total() == 0)
        return AnalysisResult::Empty;
    for (std::size_t c = 0; c < stride; ++c) {
        ChannelFindings& findings = channels[c];
        findings.samples = states[c].histogram.total();
        findings.spa = states[c].pairs.estimate();
        findings.rs = states[c].rs.estimate();
        findings.chiSquareP = states[c].histogram.pValue();
    }
    return AnalysisResult::Done;
}

} // namespace velmoran::steg
