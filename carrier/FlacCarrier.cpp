#include "FlacCarrier.h"

#include <FLAC/metadata.h>
#include <FLAC/stream_decoder.h>
#include <FLAC/stream_encoder.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace velmoran {
namespace {

constexpr std::uint8_t kFlacMarker[4] = {'f', 'L', 'a', 'C'};
// The stream information block: its header follows the marker, its fields are packed
// big-endian (block sizes 16 bits each, frame sizes 24 each, then rate 20, channels - 1
// 3, bits - 1 5 and the total 36).
constexpr std::size_t kStreamInfoHeader = 4;
constexpr std::size_t kStreamInfoLength = 34;
constexpr std::uint8_t kStreamInfoType = 0;
constexpr std::uint8_t kBlockTypeMask = 0x7F;
// Points of a rebuilt seek table, one every this many seconds.
constexpr std::uint32_t kSeekPointSeconds = 10;
// The largest block the streamable subset allows at common rates; beyond it the encoder
// must leave the subset to keep the stream's own block size.
constexpr std::uint32_t kSubsetMaxBlock = 4608;

} // namespace

bool isFlacCarryingWidth(std::uint32_t bits)
{
    return bits == 8 || bits == 16 || bits == 24;
}

bool hasFlacMarker(const std::uint8_t* head, std::size_t length)
{
    return length >= sizeof kFlacMarker && std::memcmp(head, kFlacMarker, sizeof kFlacMarker) == 0;
}

bool readFlacGeometry(const std::string& path, FlacGeometry& g, std::string& error)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    std::uint8_t head[sizeof kFlacMarker + kStreamInfoHeader + kStreamInfoLength] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    const std::uint8_t* info = head + sizeof kFlacMarker + kStreamInfoHeader;
    const std::uint32_t infoLength = (std::uint32_t{head[5]} << 16) | (std::uint32_t{head[6]} << 8) | head[7];
    if (got < sizeof head || !hasFlacMarker(head, got) || (head[4] & kBlockTypeMask) != kStreamInfoType ||
        infoLength != kStreamInfoLength) {
        error = "the file does not start with a FLAC stream information block";
        return false;
    }
    g.minBlockSize = (std::uint32_t{info[0]} << 8) | info[1];
    g.maxBlockSize = (std::uint32_t{info[2]} << 8) | info[3];
    g.sampleRate = (std::uint32_t{info[10]} << 12) | (std::uint32_t{info[11]} << 4) | (info[12] >> 4);
    g.channels = ((info[12] >> 1) & 0x07u) + 1;
    g.bitsPerSample = (((info[12] & 0x01u) << 4) | (info[13] >> 4)) + 1;
    g.totalFrames = (std::uint64_t{info[13] & 0x0Fu} << 32) | (std::uint64_t{info[14]} << 24) |
                    (std::uint64_t{info[15]} << 16) | (std::uint64_t{info[16]} << 8) | info[17];
    if (g.sampleRate == 0 || g.maxBlockSize < g.minBlockSize || g.maxBlockSize == 0) {
        error = "the stream information block is invalid";
        return false;
    }
    return true;
}

namespace detail {

// A decoder that keeps the next block of samples and the stream's metadata blocks.
class FlacDecoding {
public:
    ~FlacDecoding()
    {
        if (decoder_ != nullptr)
            FLAC__stream_decoder_delete(decoder_);
        for (FLAC__StreamMetadata* block : metadata_)
            FLAC__metadata_object_delete(block);
    }

    bool open(const std::string& path)
    {
        if (!readFlacGeometry(path, geometry_, error_))
            return false;
        if (!isFlacCarryingWidth(geometry_.bitsPerSample))
            return fail("FLAC files of " + std::to_string(geometry_.bitsPerSample) +
                        " bits per sample cannot carry data");
        if (geometry_.totalFrames == 0)
            return fail("the stream does not say how long it is");
        decoder_ = FLAC__stream_decoder_new();
        if (decoder_ == nullptr)
            return fail("out of memory");
        FLAC__stream_decoder_set_md5_checking(decoder_, true);
        FLAC__stream_decoder_set_metadata_respond_all(decoder_);
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr)
            return fail(std::strerror(errno));
        // The decoder owns the stream from here and closes it.
        if (FLAC__stream_decoder_init_FILE(decoder_, file, onWrite, onMetadata, onError, this) !=
            FLAC__STREAM_DECODER_INIT_STATUS_OK)
            return fail("the decoder could not start");
        if (!FLAC__stream_decoder_process_until_end_of_metadata(decoder_) || !error_.empty())
            return fail(error_.empty() ? "the metadata cannot be read" : error_);
        return advance();
    }

    // Decodes the next block; at the end of the stream checks its length and checksum.
    bool advance()
    {
        blockFrames_ = 0;
        while (blockFrames_ == 0) {
            if (FLAC__stream_decoder_get_state(decoder_) == FLAC__STREAM_DECODER_END_OF_STREAM)
                return finishStream();
            if (!FLAC__stream_decoder_process_single(decoder_) || !error_.empty())
                return fail(error_.empty() ? "the audio cannot be decoded" : error_);
        }
        return true;
    }

    bool atEnd() const { return blockFrames_ == 0; }
    std::uint32_t blockFrames() const { return blockFrames_; }
    std::vector<std::int32_t>& channel(std::uint32_t c) { return block_[c]; }
    const FlacGeometry& geometry() const { return geometry_; }
    const std::vector<FLAC__StreamMetadata*>& metadata() const { return metadata_; }
    const std::string& error() const { return error_; }
    bool fail(const std::string& why)
    {
        if (error_.empty())
            error_ = why;
        blockFrames_ = 0;
        return false;
    }

private:
    bool finishStream()
    {
        if (framesDecoded_ != geometry_.totalFrames)
            return fail("the stream is shorter or longer than it says");
        // finish() compares the decoded audio with the checksum the stream carries.
        const bool matches = FLAC__stream_decoder_finish(decoder_);
        if (!matches)
            return fail("the audio does not match its checksum");
        return true;
    }

    static FLAC__StreamDecoderWriteStatus onWrite(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                  const FLAC__int32* const buffer[], void* user)
    {
        auto& self = *static_cast<FlacDecoding*>(user);
        if (frame->header.channels != self.geometry_.channels ||
            frame->header.bits_per_sample != self.geometry_.bitsPerSample ||
            frame->header.blocksize > self.geometry_.maxBlockSize) {
            self.fail("a block does not match the stream information");
            return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
        }
        self.block_.resize(frame->header.channels);
        for (std::uint32_t c = 0; c < frame->header.channels; ++c)
            self.block_[c].assign(buffer[c], buffer[c] + frame->header.blocksize);
        self.blockFrames_ = frame->header.blocksize;
        self.framesDecoded_ += frame->header.blocksize;
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }

    static void onMetadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* block, void* user)
    {
        auto& self = *static_cast<FlacDecoding*>(user);
        if (block->type == FLAC__METADATA_TYPE_STREAMINFO)
            return;
        FLAC__StreamMetadata* copy = FLAC__metadata_object_clone(block);
        if (copy == nullptr) {
            self.fail("out of memory");
            return;
        }
        self.metadata_.push_back(copy);
    }

    static void onError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus status, void* user)
    {
        static_cast<FlacDecoding*>(user)->fail(std::string("the audio is damaged (") +
                                              FLAC__StreamDecoderErrorStatusString[status] + ")");
    }

    FLAC__StreamDecoder* decoder_ = nullptr;
    FlacGeometry geometry_;
    std::vector<FLAC__StreamMetadata*> metadata_;
    std::vector<std::vector<std::int32_t>> block_;
    std::uint32_t blockFrames_ = 0;
    std::uint64_t framesDecoded_ = 0;
    std::string error_;
};

// An encoder writing to a seekable stdio stream, with the metadata of the original.
class FlacEncoding {
public:
    ~FlacEncoding()
    {
        if (encoder_ != nullptr)
            FLAC__stream_encoder_delete(encoder_);
        for (FLAC__StreamMetadata* block : metadata_)
            FLAC__metadata_object_delete(block);
    }

    bool open(const FlacDecoding& source, std::FILE* out, std::string& error)
    {
        const FlacGeometry& g = source.geometry();
        encoder_ = FLAC__stream_encoder_new();
        if (encoder_ == nullptr) {
            error = "out of memory";
            return false;
        }
        out_ = out;
        FLAC__stream_encoder_set_verify(encoder_, true);
        FLAC__stream_encoder_set_compression_level(encoder_, kFlacCompressionLevel);
        FLAC__stream_encoder_set_channels(encoder_, g.channels);
        FLAC__stream_encoder_set_bits_per_sample(encoder_, g.bitsPerSample);
        FLAC__stream_encoder_set_sample_rate(encoder_, g.sampleRate);
        FLAC__stream_encoder_set_blocksize(encoder_, g.maxBlockSize);
        FLAC__stream_encoder_set_total_samples_estimate(encoder_, g.totalFrames);
        if (g.maxBlockSize > kSubsetMaxBlock)
            FLAC__stream_encoder_set_streamable_subset(encoder_, false);
        for (const FLAC__StreamMetadata* block : source.metadata()) {
            FLAC__StreamMetadata* copy = block->type == FLAC__METADATA_TYPE_SEEKTABLE
                                             ? newSeekTable(g)
                                             : FLAC__metadata_object_clone(block);
            if (copy == nullptr) {
                error = "out of memory";
                return false;
            }
            metadata_.push_back(copy);
        }
        if (!metadata_.empty() &&
            !FLAC__stream_encoder_set_metadata(encoder_, metadata_.data(), static_cast<unsigned>(metadata_.size()))) {
            error = "the metadata cannot be kept";
            return false;
        }
        if (FLAC__stream_encoder_init_stream(encoder_, onWrite, onSeek, onTell, nullptr, this) !=
            FLAC__STREAM_ENCODER_INIT_STATUS_OK) {
            error = describe();
            return false;
        }
        return true;
    }

    bool process(const std::int32_t* const channels[], std::uint32_t frames, std::string& error)
    {
        if (FLAC__stream_encoder_process(encoder_, channels, frames))
            return true;
        error = describe();
        return false;
    }

    bool finish(std::string& error)
    {
        const bool done = FLAC__stream_encoder_finish(encoder_);
        if (!done)
            error = describe();
        return done;
    }

private:
    static FLAC__StreamMetadata* newSeekTable(const FlacGeometry& g)
    {
        FLAC__StreamMetadata* table = FLAC__metadata_object_new(FLAC__METADATA_TYPE_SEEKTABLE);
        if (table == nullptr)
            return nullptr;
        // The encoder fills in the placeholders once it knows where the blocks lie.
        if (!FLAC__metadata_object_seektable_template_append_spaced_points_by_samples(
                table, g.sampleRate * kSeekPointSeconds, g.totalFrames) ||
            !FLAC__metadata_object_seektable_template_sort(table, true)) {
            FLAC__metadata_object_delete(table);
            return nullptr;
        }
        return table;
    }

    std::string describe() const
    {
        const FLAC__StreamEncoderState state = FLAC__stream_encoder_get_state(encoder_);
        return std::string("the new stream could not be written (") + FLAC__StreamEncoderStateString[state] + ")";
    }

    static FLAC__StreamEncoderWriteStatus onWrite(const FLAC__StreamEncoder*, const FLAC__byte buffer[],
                                                  size_t bytes, uint32_t, uint32_t, void* user)
    {
        auto& self = *static_cast<FlacEncoding*>(user);
        return std::fwrite(buffer, 1, bytes, self.out_) == bytes ? FLAC__STREAM_ENCODER_WRITE_STATUS_OK
                                                                  : FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
    }

    static FLAC__StreamEncoderSeekStatus onSeek(const FLAC__StreamEncoder*, FLAC__uint64 offset, void* user)
    {
        auto& self = *static_cast<FlacEncoding*>(user);
        return fseeko(self.out_, static_cast<off_t>(offset), SEEK_SET) == 0 ? FLAC__STREAM_ENCODER_SEEK_STATUS_OK
                                                                            : FLAC__STREAM_ENCODER_SEEK_STATUS_ERROR;
    }

    static FLAC__StreamEncoderTellStatus onTell(const FLAC__StreamEncoder*, FLAC__uint64* offset, void* user)
    {
        auto& self = *static_cast<FlacEncoding*>(user);
        const off_t at = ftello(self.out_);
        if (at < 0)
            return FLAC__STREAM_ENCODER_TELL_STATUS_ERROR;
        *offset = static_cast<FLAC__uint64>(at);
        return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
    }

    FLAC__StreamEncoder* encoder_ = nullptr;
    std::FILE* out_ = nullptr;
    std::vector<FLAC__StreamMetadata*> metadata_;
};

} // namespace detail

FlacSampleReader::FlacSampleReader() : decoding_(std::make_unique<detail::FlacDecoding>()) {}
FlacSampleReader::~FlacSampleReader() = default;

bool FlacSampleReader::open(const std::string& path)
{
    return decoding_->open(path);
}

const std::string& FlacSampleReader::error() const
{
    return decoding_->error();
}

const FlacGeometry& FlacSampleReader::geometry() const
{
    return decoding_->geometry();
}

template <typename Take> std::size_t FlacSampleReader::readWith(std::size_t max, Take take)
{
    const std::uint32_t channels = geometry().channels;
    std::size_t done = 0;
    while (done < max && !decoding_->atEnd()) {
        const std::size_t blockSamples = std::size_t{decoding_->blockFrames()} * channels;
        while (done < max && next_ < blockSamples) {
            take(done++, decoding_->channel(static_cast<std::uint32_t>(next_ % channels))[next_ / channels]);
            ++next_;
        }
        if (next_ == blockSamples) {
            next_ = 0;
            decoding_->advance();
        }
    }
    return error().empty() ? done : 0;
}

std::size_t FlacSampleReader::read(std::int32_t* out, std::size_t max)
{
    return readWith(max, [out](std::size_t k, std::int32_t sample) { out[k] = sample; });
}

std::size_t FlacSampleReader::readLowBytes(std::uint8_t* out, std::size_t max)
{
    const bool signed8 = geometry().bitsPerSample == 8;
    return readWith(max, [out, signed8](std::size_t k, std::int32_t sample) { out[k] = lowByteOf(sample, signed8); });
}

FlacRewriter::FlacRewriter()
    : decoding_(std::make_unique<detail::FlacDecoding>()), encoding_(std::make_unique<detail::FlacEncoding>())
{
}
FlacRewriter::~FlacRewriter() = default;

bool FlacRewriter::open(const std::string& path, std::FILE* out)
{
    if (!decoding_->open(path))
        return false;
    std::string why;
    if (!encoding_->open(*decoding_, out, why))
        return decoding_->fail(why);
    return true;
}

bool FlacRewriter::atEnd() const
{
    return decoding_->atEnd();
}

std::uint64_t FlacRewriter::samplesInNext() const
{
    return std::uint64_t{decoding_->blockFrames()} * geometry().channels;
}

bool FlacRewriter::rewriteNext(LowBitSupply& supply)
{
    if (atEnd())
        return decoding_->fail("the stream ends early");
    const std::uint32_t channels = geometry().channels;
    bits_.resize(std::size_t{decoding_->blockFrames()} * channels);
    const std::size_t given = supply.take(bits_.data(), bits_.size());
    for (std::size_t k = 0; k < given; ++k) {
        std::int32_t& sample = decoding_->channel(static_cast<std::uint32_t>(k % channels))[k / channels];
        // Bit 0 of a two's complement value: the value moves by one, never out of range.
        sample = static_cast<std::int32_t>((static_cast<std::uint32_t>(sample) & ~1u) | (bits_[k] & 1u));
    }
    return encodeBlock();
}

bool FlacRewriter::rewriteNextLowBytes(LowByteEditor& editor)
{
    if (atEnd())
        return decoding_->fail("the stream ends early");
    const std::uint32_t channels = geometry().channels;
    const bool signed8 = geometry().bitsPerSample == 8;
    bits_.resize(std::size_t{decoding_->blockFrames()} * channels);
    const auto sampleAt = [&](std::size_t k) -> std::int32_t& {
        return decoding_->channel(static_cast<std::uint32_t>(k % channels))[k / channels];
    };
    for (std::size_t k = 0; k < bits_.size(); ++k)
        bits_[k] = lowByteOf(sampleAt(k), signed8);
    editor.edit(bits_.data(), bits_.size());
    for (std::size_t k = 0; k < bits_.size(); ++k) {
        std::int32_t& sample = sampleAt(k);
        sample += static_cast<std::int32_t>(bits_[k]) - static_cast<std::int32_t>(lowByteOf(sample, signed8));
    }
    return encodeBlock();
}

bool FlacRewriter::encodeBlock()
{
    const std::uint32_t channels = geometry().channels;
    channels_.resize(channels);
    for (std::uint32_t c = 0; c < channels; ++c)
        channels_[c] = decoding_->channel(c).data();
    std::string why;
    if (!encoding_->process(channels_.data(), decoding_->blockFrames(), why))
        return decoding_->fail(why);
    return decoding_->advance();
}

bool FlacRewriter::finish()
{
    NoLowBits none;
    while (!atEnd())
        if (!rewriteNext(none))
            return false;
    if (!error().empty())
        return false;
    std::string why;
    if (!encoding_->finish(why))
        return decoding_->fail(why);
    return true;
}

const std::string& FlacRewriter::error() const
{
    return decoding_->error();
}

const FlacGeometry& FlacRewriter::geometry() const
{
    return decoding_->geometry();
}

} // namespace velmoran
