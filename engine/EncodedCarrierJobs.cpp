/*
 * Hides a frame in a carrier whose samples are stored compressed, and reads it back. On hiding,
 * writeFrame feeds frame bytes to EncodedSampleSink, which spreads each byte into eight one-bit
 * values and lets the SampleRewriter pull them through take() one unit at a time. Filler keystream
 * then covers the remaining samples, finish() writes the rest, and the temporary file replaces the
 * carrier. On unhiding, EncodedSampleSource rebuilds bytes from the samples' lowest bits and skips
 * to the data offset before restoreBlockSeries reads the blocks.
 */
#include "CarrierReplacement.h"
#include "EncodedCarrierJobs.h"

#include "Cipher.h"
#include "FileSystem.h"
#include "FormatConstants.h"
#include "FrameWriter.h"
#include "Messages.h"
#include "MessageIds.h"
#include "Progress.h"
#include "ReplacementFile.h"
#include "UnhideJobs.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace velmoran {
namespace {

constexpr std::size_t kBitsPerFrameByte = 8;
// Frame bytes a skip passes over per read.
constexpr std::size_t kSkipBytes = kBlockBufferSize;

void reportUnusable(Services& ui, const std::string& path, const std::string& why)
{
    ui.showMessage(msg::kCarrierUnusable, formatMessage(msg::kCarrierUnusable, path, why), kJobMessage);
}

// Frame bytes become one bit per carrying sample, queued until the next unit of the carrier
// (a row, a block) can take them, so each unit is decoded and encoded once.
class EncodedSampleSink : public FrameSink, public LowBitSupply {
public:
    // Keeps references to the rewriter, services and path, so all three must outlive the sink;
    // hideInEncodedCarrier creates it after them on the same stack.
    EncodedSampleSink(SampleRewriter& rewriter, Services& ui, const std::string& path, std::uint64_t totalSamples,
                      std::uint64_t carrierBytes)
        : rewriter_(rewriter), ui_(ui), path_(path), totalSamples_(totalSamples), carrierBytes_(carrierBytes)
    {
    }
    ~EncodedSampleSink() override
    {
        // Growing to the capacity puts every byte the vector has held inside its range, so
        // secureZero also covers bits left beyond the size by earlier, longer queues.
        bits_.resize(bits_.capacity());
        if (!bits_.empty())
            secureZero(bits_.data(), bits_.size());
    }

    bool put(const std::uint8_t* bytes, std::size_t count) override
    {
        queue(bytes, count);
        if (!pump())
            return false;
        // The carrier ends inside the frame: the data would not all be there to restore.
        if (rewriter_.atEnd() && head_ < bits_.size()) {
            showMessage(ui_, msg::kCarrierEndsBeforeFrame);
            return false;
        }
        return true;
    }

    void blockDone(std::uint64_t) override { reportProgress(); }

    // As in every sample carrier, the samples after the frame carry keystream stirred into
    // the last data chunk, so the used and the unused part of the carrier look alike.
    bool writeFiller(CipherState& cipher, SecureBuffer& chunk)
    {
        // Runs until the rewriter has consumed every unit of the carrier, so the filler's length
        // follows the carrier and not the frame; a stop request ends it with failure.
        while (!rewriter_.atEnd()) {
            ui_.pumpMessages();
            if (ui_.stopRequested())
                return false;
            // The chunk is XORed in place, so each round stirs new keystream into what the
            // previous round left.
            for (std::size_t k = 0; k < kChunkSize; ++k)
                chunk[k] = static_cast<std::uint8_t>(chunk[k] ^ cryptByte(cipher, kSizeMask));
            queue(chunk.data(), kChunkSize);
            if (!pump())
                return false;
            reportProgress();
        }
        return true;
    }

    // Writes what is still queued and the rest of the carrier, and completes the new file.
    bool finish()
    {
        // A unit that pump left only partly filled is rewritten now; take hands it the queued
        // bits, fewer than samplesInNext asks for.
        if (!rewriter_.atEnd() && head_ < bits_.size() && !rewriter_.rewriteNext(*this))
            return failed();
        return rewriter_.finish() || failed();
    }

    std::size_t take(std::uint8_t* bits, std::size_t count) override
    {
        // May give fewer bits than asked: with 5 queued and count 8, n is 5 and head_ reaches the
        // end of the queue.
        const std::size_t n = std::min(count, bits_.size() - head_);
        std::memcpy(bits, bits_.data() + head_, n);
        head_ += n;
        samplesDone_ += n;
        return n;
    }

private:
    void queue(const std::uint8_t* bytes, std::size_t count)
    {
        // Moves the unread tail to the front before appending. With head_ 10 of 16, 6 bits are
        // kept, and queuing 2 bytes makes the size 22; bit j of byte k lands at kept + 8k + j.
        const std::size_t kept = bits_.size() - head_;
        if (kept > 0)
            std::memmove(bits_.data(), bits_.data() + head_, kept);
        head_ = 0;
        bits_.resize(kept + count * kBitsPerFrameByte);
        std::uint8_t* out = bits_.data() + kept;
        for (std::size_t k = 0; k < count; ++k)
            for (std::size_t j = 0; j < kBitsPerFrameByte; ++j)
                *out++ = static_cast<std::uint8_t>((bytes[k] >> j) & 1u);
    }

    // Rewrites every unit the queued bits fill completely.
    bool pump()
    {
        // Stops before a unit the queue cannot fill; samplesInNext is asked afresh for each unit.
        while (!rewriter_.atEnd() && bits_.size() - head_ >= rewriter_.samplesInNext())
            if (!rewriter_.rewriteNext(*this))
                return failed();
        return true;
    }

    bool failed()
    {
        reportUnusable(ui_, path_, rewriter_.error());
        return false;
    }

    // The bar measures the samples rewritten; the byte count gives the same share of the
    // carrier's bytes, as the samples are stored compressed.
    void reportProgress()
    {
        // 2000 of 8000 samples done on a 1000-byte carrier shows 250 bytes; a zero sample total
        // shows the full size and avoids dividing by zero.
        const std::uint64_t done =
            samplesDone_ >= totalSamples_ || totalSamples_ == 0
                ? carrierBytes_
                : static_cast<std::uint64_t>(static_cast<long double>(carrierBytes_) * samplesDone_ / totalSamples_);
        ui_.setProgress(percentOf(done, carrierBytes_), done);
    }

    SampleRewriter& rewriter_;
    Services& ui_;
    const std::string& path_;
    std::uint64_t totalSamples_;
    std::uint64_t carrierBytes_;
    std::uint64_t samplesDone_ = 0;
    std::vector<std::uint8_t> bits_;
    std::size_t head_ = 0;
};

} // namespace

// Each step needs the ones before it: data file, carrier and its status, temporary stream, a
// rewriter opened over both, then frame, filler and finish. Any failure returns before the carrier
// is replaced.
JobResult hideInEncodedCarrier(const HideRequest& request, CipherState& cipher, Services& ui)
{
    const std::string& targetPath = request.targetPath;
    const std::string& dataPath = request.dataPath;
    WaitCursor wait(ui);

    DataFile data;
    if (!openDataFile(dataPath, request.dataSize, msg::kDataOpenFailed, ui, data))
        return JobResult::Failed;
    File carrier = File::openForReading(targetPath);
    // This status goes to replaceCarrier and gives the byte total for the progress bar.
    struct stat carrierStatus {};
    if (!carrier.isOpen() || ::fstat(carrier.fd(), &carrierStatus) != 0) {
        showFileMessage(ui, msg::kCarrierReadOpenFailed, FileAction::Open, targetPath, errno);
        return JobResult::Failed;
    }
    ReplacementFile temp;
    Stream out = temp.create(targetPath) ? streamOver(temp.file()) : nullptr;
    if (!out) {
        showFileMessage(ui, msg::kTempFileOpenFailed, FileAction::Create, targetPath, errno);
        return JobResult::Failed;
    }
    auto rewriter = newSampleRewriter(request.carrierKind);
    if (!rewriter) {
        ui.showMessage(msg::kSampleWidthUnsupported, formatMessage(msg::kSampleWidthUnsupported, request.carrierBits),
                       kJobMessage);
        return JobResult::Failed;
    }
    if (!rewriter->open(targetPath, out.get())) {
        reportUnusable(ui, targetPath, rewriter->error());
        return JobResult::Failed;
    }

    EncodedSampleSink sink(*rewriter, ui, targetPath, static_cast<std::uint64_t>(request.carrierSize),
                           static_cast<std::uint64_t>(carrierStatus.st_size));
    HideBuffers buffers;
    const FrameContent content{request.password, request.encrypt, request.dataFileName, data, dataPath};
    if (!writeFrame(sink, cipher, ui, content, SeriesEnd::AfterShortChunk, buffers) ||
        !sink.writeFiller(cipher, buffers.chunk) || !sink.finish())
        return JobResult::Failed;

    // The new carrier takes the old one's place only once it is complete and on the disk.
    const bool flushed = std::fflush(out.get()) == 0;
    // release() hands the stream to fclose so its owner does not close it again; a failed flush or
    // close is reported against the temporary path.
    if (std::fclose(out.release()) != 0 || !flushed) {
        ui.showMessage(msg::kWriteFailed, formatMessage(msg::kWriteFailed, temp.path(), lastErrorText()), kJobMessage);
        return JobResult::Failed;
    }
    return replaceCarrier(temp, carrierStatus, targetPath, ui) ? JobResult::Done : JobResult::Failed;
}

// Each frame byte takes eight samples. Samples past a short read count as 0 bits: with count 2 and
// 12 samples read, byte 1 keeps only bits 0 to 3. position_ still advances by count, and the short
// read returns false.
bool EncodedSampleSource::take(std::uint8_t* out, std::size_t count)
{
    const std::size_t wanted = count * kBitsPerFrameByte;
    samples_.resize(wanted);
    const std::size_t got = reader_->read(samples_.data(), wanted);
    for (std::size_t k = 0; k < count; ++k) {
        std::uint8_t byte = 0;
        for (std::size_t j = 0; j < kBitsPerFrameByte; ++j) {
            const std::size_t at = k * kBitsPerFrameByte + j;
            if (at < got)
                byte = static_cast<std::uint8_t>(byte | ((samples_[at] & 1) << j));
        }
        out[k] = byte;
    }
    position_ += static_cast<std::int64_t>(count);
    return got == wanted;
}

bool EncodedSampleSource::skip(std::int64_t count)
{
    std::vector<std::uint8_t> ignored(kSkipBytes);
    while (count > 0) {
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, kSkipBytes));
        if (!take(ignored.data(), n))
            return false;
        count -= static_cast<std::int64_t>(n);
    }
    return true;
}

JobResult unhideFromEncodedCarrier(JobState& state, Services& ui)
{
    WaitCursor wait(ui);
    std::string why;
    auto reader = openSampleReader(state.carrierKind, state.carrierPath, why);
    if (!reader) {
        reportUnusable(ui, state.carrierPath, why);
        return JobResult::Failed;
    }
    EncodedSampleSource frame(std::move(reader));
    if (!frame.skip(state.dataOffset)) {
        // A reader error shows its own text; otherwise the carrier ended before the offset, which
        // is reported as damage or a wrong password.
        if (frame.failed())
            reportUnusable(ui, state.carrierPath, frame.failureText());
        else
            showMessage(ui, msg::kDamagedOrWrongPassword);
        return JobResult::Failed;
    }
    return restoreBlockSeries(state, ui, frame, ReadEnd::AtRecordedSize);
}

} // namespace velmoran
