#include "EncodedCarrierSamples.h"

#include "FlacCarrier.h"
#include "PngCarrier.h"

namespace velmoran::steg {
namespace {

// Frames per line of a sound: neighbours are compared within a line only.
constexpr std::int64_t kSoundLineFrames = 4096;

// Reads a carrier's samples a line at a time and moves them into the detectors' value
// ranges: 8-bit samples as 0..255, wider ones signed. The offsets are even, so the
// pairs of values that differ only in the lowest bit stay pairs.
class EncodedSamples : public SampleSource {
public:
    EncodedSamples(std::unique_ptr<SampleReader> reader, int channels, int bits, std::uint64_t frames,
                   std::int64_t lineFrames, std::int32_t offset)
        : reader_(std::move(reader)), channels_(channels), bits_(bits), frames_(frames), lineFrames_(lineFrames),
          offset_(offset)
    {
    }
    int channelCount() const override { return channels_; }
    int sampleBits() const override { return bits_; }
    std::uint64_t frameCount() const override { return frames_; }
    std::int64_t readLine(std::vector<std::int32_t>& samples) override
    {
        samples.resize(static_cast<std::size_t>(lineFrames_) * static_cast<std::size_t>(channels_));
        const std::size_t got = reader_->read(samples.data(), samples.size());
        if (!reader_->error().empty())
            return -1;
        samples.resize(got);
        for (std::int32_t& s : samples)
            s += offset_;
        return static_cast<std::int64_t>(got / static_cast<std::size_t>(channels_));
    }

private:
    std::unique_ptr<SampleReader> reader_;
    int channels_;
    int bits_;
    std::uint64_t frames_;
    std::int64_t lineFrames_;
    std::int32_t offset_;
};

constexpr std::int32_t kSigned16Offset = -32768; // 16-bit picture samples are unsigned
constexpr std::int32_t kUnsigned8Offset = 128;   // 8-bit sound samples are signed

} // namespace

std::unique_ptr<SampleSource> openEncodedSamples(const std::string& path, CarrierKind kind,
                                                 std::vector<std::string>& channelNames)
{
    if (kind == CarrierKind::Png) {
        auto reader = std::make_unique<PngSampleReader>();
        if (!reader->open(path))
            return nullptr;
        const PngGeometry g = reader->geometry();
        channelNames = g.carryingChannels == 3 ? std::vector<std::string>{"red", "green", "blue"}
                                               : std::vector<std::string>{"grey"};
        return std::make_unique<EncodedSamples>(std::move(reader), g.carryingChannels, g.bitDepth,
                                                std::uint64_t{g.width} * g.height, g.width,
                                                g.bitDepth == 16 ? kSigned16Offset : 0);
    }
    if (kind == CarrierKind::Flac) {
        auto reader = std::make_unique<FlacSampleReader>();
        if (!reader->open(path))
            return nullptr;
        const FlacGeometry g = reader->geometry();
        if (g.channels == 1)
            channelNames = {"samples"};
        else if (g.channels == 2)
            channelNames = {"left", "right"};
        else
            for (std::uint32_t c = 0; c < g.channels; ++c)
                channelNames.push_back("channel " + std::to_string(c + 1));
        return std::make_unique<EncodedSamples>(std::move(reader), static_cast<int>(g.channels),
                                                static_cast<int>(g.bitsPerSample), g.totalFrames, kSoundLineFrames,
                                                g.bitsPerSample == 8 ? kUnsigned8Offset : 0);
    }
    return nullptr;
}

} // namespace velmoran::steg
