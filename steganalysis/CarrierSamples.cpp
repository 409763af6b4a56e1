/*
 * Works out where a carrier's samples lie and hands them to the detectors a line at a time.
 * describeSamples opens the file, takes its size and, by carrier kind, fills a SampleLayout either
 * from a bitmap's headers or from the given sample width and a wave file's chunks. openSamples
 * then reopens the file and wraps it in a FileSamples, which seeks to each line, reads it into one
 * byte buffer and decodes it to 32-bit samples, frame after frame with channels interleaved. The
 * layout is the only state the two calls share; it should come from a describeSamples that
 * returned Done, since FileSamples reads exactly the frames and widths it states.
 */
#include "CarrierSamples.h"

#include "DibFormat.h"
#include "File.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace velmoran::steg {
namespace {

// A sound is handed over in lines of this many frames, and so is a longer picture row:
// the line buffer stays small whatever the file holds.
constexpr std::int64_t kMaxLineFrames = 65536;
// Each channel has its own counters and value histogram: a header that claims more
// channels than any real sound has describes no samples worth judging.
constexpr int kMaxChannels = 32;

// Wave offsets: chunks begin after the 12-byte RIFF header, each behind an 8-byte id and size, and
// the format chunk's channel count sits 2 bytes into a body of at least 16.
constexpr std::size_t kRiffHeaderSize = 12;
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kFmtChannelsField = 2;
constexpr std::size_t kFmtBitsField = 14;
constexpr std::size_t kFmtMinSize = 16;

// Whole frames between `start` and the end of the file; a trailing partial frame is dropped, and a
// start at or past the end or a zero width gives 0. Example: 1000 bytes, start 44, 4 bytes per
// frame gives 956 / 4 = 239.
std::int64_t framesIn(std::int64_t fileSize, std::int64_t start, int bytesPerFrame)
{
    return fileSize > start && bytesPerFrame > 0 ? (fileSize - start) / bytesPerFrame : 0;
}

// Reads both headers in one read from the file's current position, which is its start right after
// describeSamples opened it.
LayoutResult describePicture(File& file, std::int64_t fileSize, SampleLayout& layout)
{
    std::array<std::uint8_t, dib::kFileHeaderSize + dib::kInfoHeaderSize> head{};
    if (file.read(head.data(), head.size()) != static_cast<std::int64_t>(head.size()))
        return LayoutResult::NoSamples;
    const std::uint8_t* info = head.data() + dib::kFileHeaderSize;
    const unsigned bits = readLe16(info + dib::kBitCountField);
    const auto width = static_cast<std::int32_t>(readLe32(info + dib::kWidthField));
    const auto height = static_cast<std::int32_t>(readLe32(info + dib::kHeightField));
    if ((bits != 24 && bits != 32) || width <= 0 || height == 0)
        return LayoutResult::NoSamples;
    // Names in stored byte order; a 32-bit picture still names three, and its 4-byte frames make
    // decoding step over the fourth byte.
    layout.channelNames = {"blue", "green", "red"};
    layout.sampleBits = 8;
    layout.bytesPerFrame = static_cast<int>(bits / 8);
    layout.start = readLe32(head.data() + dib::kPixelOffsetField);
    layout.rowFrames = width;
    layout.rowBytes = static_cast<std::int64_t>(dib::rowStride(static_cast<std::uint64_t>(width), bits));
    layout.topDown = height < 0;
    // A negative height marks a top-down picture and its magnitude is the row count, widened to 64
    // bits before negating.
    const std::int64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    // Rows are capped at the whole rows stored past the pixel offset, so a truncated file gives
    // fewer frames, not reads past its end. Example: 354 bytes, offset 54, 12-byte rows give 25
    // stored rows; a height of -10 keeps 10 rows, 30 frames at width 3.
    const std::int64_t storedRows = fileSize > layout.start ? (fileSize - layout.start) / layout.rowBytes : 0;
    layout.frames = std::min(rows, storedRows) * width;
    return layout.frames > 0 ? LayoutResult::Done : LayoutResult::NoSamples;
}

// A wave file's channels and first sample as its chunks say; false when the chunks
// cannot be walked, and the carrier's own sample start is used with one channel.
bool readWaveChunks(File& file, std::int64_t fileSize, int& channels, std::int64_t& dataStart)
{
    std::int64_t offset = kRiffHeaderSize;
    bool formatSeen = false;
    // Walks chunk by chunk while a whole chunk header still fits before the end of the file.
    while (offset + static_cast<std::int64_t>(kChunkHeaderSize) <= fileSize) {
        std::array<std::uint8_t, kChunkHeaderSize + kFmtMinSize> chunk{};
        // The array is zeroed each pass, so a read that returns the 8-byte header but less of the
        // body leaves the missing format fields zero rather than stale.
        if (!file.seek(offset) || file.read(chunk.data(), chunk.size()) < static_cast<std::int64_t>(kChunkHeaderSize))
            return false;
        const std::int64_t size = readLe32(chunk.data() + 4);
        const std::uint8_t* body = chunk.data() + kChunkHeaderSize;
        if (std::memcmp(chunk.data(), "fmt ", 4) == 0 && size >= static_cast<std::int64_t>(kFmtMinSize)) {
            channels = readLe16(body + kFmtChannelsField);
            // A zero channel count leaves the format unseen, so a later data chunk makes the walk
            // fail.
            formatSeen = channels > 0;
        } else if (std::memcmp(chunk.data(), "data", 4) == 0) {
            dataStart = offset + static_cast<std::int64_t>(kChunkHeaderSize);
            // The data chunk ends the walk, which succeeds only if a usable format chunk came
            // before it.
            return formatSeen;
        }
        // Bodies are padded to an even length: a 5-byte body moves the offset by 8 + 5 + 1 = 14.
        offset += static_cast<std::int64_t>(kChunkHeaderSize) + size + (size & 1);
    }
    return false;
}

LayoutResult describeStream(File& file, std::int64_t fileSize, const CarrierDescriptor& carrier,
                            SampleLayout& layout)
{
    const int bits = carrier.bitsPerSample;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return LayoutResult::NoSamples;
    int channels = 1;
    std::int64_t start = carrier.headerSize;
    // On a failed walk both values are reset, since the walk may already have written a channel
    // count or a start before failing.
    if (carrier.kind == CarrierKind::Wav && !readWaveChunks(file, fileSize, channels, start)) {
        channels = 1;
        start = carrier.headerSize;
    }
    if (channels > kMaxChannels)
        return LayoutResult::NoSamples;
    layout.sampleBits = bits;
    // Example: 2 channels of 16 bits give 4 bytes per frame.
    layout.bytesPerFrame = channels * bits / 8;
    layout.start = start;
    layout.frames = framesIn(fileSize, start, layout.bytesPerFrame);
    if (channels == 1)
        layout.channelNames = {"samples"};
    else if (channels == 2)
        layout.channelNames = {"left", "right"};
    else
        for (int c = 0; c < channels; ++c)
            layout.channelNames.push_back("channel " + std::to_string(c + 1));
    return layout.frames > 0 ? LayoutResult::Done : LayoutResult::NoSamples;
}

// Reads the frames of one layout in file order, each line decoded into interleaved 32-bit samples.
class FileSamples : public SampleSource {
public:
    FileSamples(File file, const SampleLayout& layout)
        : file_(std::move(file)), layout_(layout), channels_(static_cast<int>(layout.channelNames.size())),
          sampleBytes_(layout.sampleBits / 8),
          lineFrames_(std::min(layout.rowFrames > 0 ? layout.rowFrames : kMaxLineFrames, kMaxLineFrames)),
          bytes_(static_cast<std::size_t>(lineFrames_ * layout.bytesPerFrame))
    {
    }

    int channelCount() const override { return channels_; }
    int sampleBits() const override { return layout_.sampleBits; }
    std::uint64_t frameCount() const override { return static_cast<std::uint64_t>(layout_.frames); }

    std::int64_t readLine(std::vector<std::int32_t>& samples) override
    {
        // Once every frame of the layout has been handed out, 0 marks the end.
        if (framesDone_ >= layout_.frames)
            return 0;
        std::int64_t frames = std::min(lineFrames_, layout_.frames - framesDone_);
        // A line never crosses a row end, so row padding is never read as samples. Example:
        // 100-frame rows with 150 frames done give at most 100 - 50 = 50 frames.
        if (layout_.rowFrames > 0)
            frames = std::min(frames, layout_.rowFrames - framesDone_ % layout_.rowFrames);
        const std::size_t length = static_cast<std::size_t>(frames * layout_.bytesPerFrame);
        // Each line seeks to its own first frame; a failed seek or short read gives -1, which
        // analyzeSamples reports as ReadFailed.
        if (!file_.seek(offsetOf(framesDone_)) ||
            file_.read(bytes_.data(), length) != static_cast<std::int64_t>(length))
            return -1;
        samples.resize(static_cast<std::size_t>(frames * channels_));
        decode(frames, samples);
        framesDone_ += frames;
        return frames;
    }

private:
    // Example: start 54, 12-byte rows, 3-frame rows of 3 bytes each; frame 4 lies at 54 + 1 * 12 +
    // 1 * 3 = 69.
    std::int64_t offsetOf(std::int64_t frame) const
    {
        if (layout_.rowFrames == 0)
            return layout_.start + frame * layout_.bytesPerFrame;
        return layout_.start + frame / layout_.rowFrames * layout_.rowBytes +
               frame % layout_.rowFrames * layout_.bytesPerFrame;
    }

    // Takes the first channels_ samples of each frame and steps a whole frame, so any further
    // bytes in a frame are skipped.
    void decode(std::int64_t frames, std::vector<std::int32_t>& samples) const
    {
        const std::uint8_t* p = bytes_.data();
        std::int32_t* out = samples.data();
        const auto step = static_cast<std::size_t>(layout_.bytesPerFrame);
        // Bytes, the common case, without the per-sample choice of width.
        if (sampleBytes_ == 1) {
            for (std::int64_t f = 0; f < frames; ++f, p += step)
                for (int c = 0; c < channels_; ++c)
                    *out++ = p[c];
            return;
        }
        for (std::int64_t f = 0; f < frames; ++f, p += step)
            for (int c = 0; c < channels_; ++c)
                *out++ = sampleAt(p + c * sampleBytes_);
    }

    // 16- and 24-bit samples are sign-extended. Example for 24 bits: bytes FF FF FF give 0xFFFFFF,
    // shifted up to 0xFFFFFF00 (-256), then arithmetically shifted down to -1.
    std::int32_t sampleAt(const std::uint8_t* p) const
    {
        switch (sampleBytes_) {
        case 1:
            return p[0];
        case 2:
            return static_cast<std::int16_t>(readLe16(p));
        case 3: {
            const std::uint32_t v = p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
            return static_cast<std::int32_t>(v << 8) >> 8;
        }
        default:
            return static_cast<std::int32_t>(readLe32(p));
        }
    }

    File file_;
    SampleLayout layout_;
    int channels_;
    int sampleBytes_;
    std::int64_t lineFrames_;
    std::vector<std::uint8_t> bytes_;
    // Frames handed out so far; both the end check and the offset of the next line follow from it.
    std::int64_t framesDone_ = 0;
};

} // namespace

// The layout is reset first: describeStream appends channel names, so a reused layout would
// otherwise keep names from an earlier call.
LayoutResult describeSamples(const std::string& path, const CarrierDescriptor& carrier, SampleLayout& layout)
{
    layout = SampleLayout{};
    File file = File::openForReading(path);
    if (!file.isOpen())
        return LayoutResult::OpenFailed;
    const std::int64_t size = file.size();
    if (size < 0)
        return LayoutResult::OpenFailed;
    switch (carrier.kind) {
    case CarrierKind::Bitmap:
        return describePicture(file, size, layout);
    case CarrierKind::Wav:
    case CarrierKind::Voc:
    // Voice and unsupported carriers take the stream path with the carrier's given width and
    // header size; any other kind, text among them, has no samples.
    case CarrierKind::Unsupported:
        return describeStream(file, size, carrier, layout);
    default:
        return LayoutResult::NoSamples;
    }
}

// Opens the file afresh, so each source owns its own handle independent of describeSamples.
std::unique_ptr<SampleSource> openSamples(const std::string& path, const SampleLayout& layout)
{
    File file = File::openForReading(path);
    if (!file.isOpen())
        return nullptr;
    return std::make_unique<FileSamples>(std::move(file), layout);
}

} // namespace velmoran::steg
