#include "Cipher.h"
#include "Embedding.h"
#include "EncodedCarrierJobs.h"
#include "FileSystem.h"
#include "FormatConstants.h"
#include "FrameWriter.h"
#include "HideJobs.h"
#include "MessageIds.h"
#include "Messages.h"
#include "Progress.h"
#include "SampleWidths.h"

namespace velmoran {
namespace {

// Frame bytes go into the lowest bit of the carrier's samples: each group is read,
// embedded and written back through one buffer, one call each way.
class SampleSink : public FrameSink {
public:
    SampleSink(File& carrier, const std::string& path, Services& ui, int bits, std::int64_t start,
               std::int64_t carrierSize)
        : carrier_(carrier), path_(path), ui_(ui), bits_(bits), position_(start), carrierSize_(carrierSize),
          samples_(kSampleBufferSize)
    {
    }

    bool put(const std::uint8_t* bytes, std::size_t count) override
    {
        const std::size_t length = count * static_cast<std::size_t>(bits_);
        const std::int64_t got = carrier_.readAt(samples_.data(), length, position_);
        if (got < 0)
            return readFailed();
        // The carrier ends inside the frame: the data would not all be there to restore.
        if (static_cast<std::size_t>(got) != length) {
            showMessage(ui_, msg::kCarrierEndsBeforeFrame);
            return false;
        }
        embedBytes(samples_.data(), length, bits_, bytes, count);
        return writeBack(length);
    }

    void blockDone(std::uint64_t dataBytesDone) override { reportProgress(dataBytesDone); }

    // Fills the lowest bits of every sample after the frame, up to the end of the file,
    // with keystream stirred into the last data chunk, so the used and the unused part
    // of the carrier look alike.
    bool writeFiller(CipherState& cipher, SecureBuffer& chunk, std::uint64_t dataLength)
    {
        const std::size_t passLength = kChunkSize * static_cast<std::size_t>(bits_);
        for (;;) {
            ui_.pumpMessages();
            const std::int64_t got = carrier_.readAt(samples_.data(), passLength, position_);
            if (got < 0)
                return readFailed();
            for (std::size_t k = 0; k < kChunkSize; ++k)
                chunk[k] = static_cast<std::uint8_t>(chunk[k] ^ cryptByte(cipher, kSizeMask));
            // A short last pass still embeds into the whole buffer; only the bytes that
            // were read go back, so every sample start up to the end carries filler.
            embedBytes(samples_.data(), passLength, bits_, chunk.data(), kChunkSize);
            if (!writeBack(static_cast<std::size_t>(got)))
                return false;
            reportProgress(dataLength);
            if (static_cast<std::size_t>(got) < passLength)
                return true;
        }
    }

private:
    bool writeBack(std::size_t length)
    {
        if (!carrier_.writeAt(samples_.data(), length, position_)) {
            ui_.showMessage(msg::kWriteFailed, formatMessage(msg::kWriteFailed, path_, lastErrorText()), kJobMessage);
            return false;
        }
        position_ += static_cast<std::int64_t>(length);
        return true;
    }

    bool readFailed()
    {
        ui_.showMessage(msg::kReadFailed, formatMessage(msg::kReadFailed, path_, lastErrorText()), kJobMessage);
        return false;
    }

    void reportProgress(std::uint64_t dataBytesDone)
    {
        ui_.setProgress(percentOf(static_cast<std::uint64_t>(position_), static_cast<std::uint64_t>(carrierSize_)),
                        dataBytesDone);
    }

    File& carrier_;
    const std::string& path_;
    Services& ui_;
    int bits_;
    std::int64_t position_;
    std::int64_t carrierSize_;
    SecureBuffer samples_;
};

} // namespace

JobResult hideInBinaryCarrier(const HideRequest& request, CipherState& cipher, Services& ui)
{
    if (isEncodedCarrier(request.carrierKind))
        return hideInEncodedCarrier(request, cipher, ui);
    const std::string& targetPath = request.targetPath;
    const std::string& dataPath = request.dataPath;
    WaitCursor wait(ui);

    DataFile data;
    if (!openDataFile(dataPath, request.dataSize, msg::kDataOpenFailed, ui, data))
        return JobResult::Failed;
    if (!File::openForReading(targetPath).isOpen()) {
        showMessage(ui, msg::kCarrierReadOpenFailed);
        return JobResult::Failed;
    }
    File carrier = File::openForReadWrite(targetPath);
    if (!carrier.isOpen()) {
        showMessage(ui, msg::kCarrierWriteOpenFailed);
        return JobResult::Failed;
    }
    const int bits = request.carrierBits;
    if (!isSampleWidth(bits) || request.carrierHeaderSize < 0) {
        ui.showMessage(msg::kSampleWidthUnsupported, formatMessage(msg::kSampleWidthUnsupported, bits), kJobMessage);
        return JobResult::Failed;
    }

    SampleSink sink(carrier, targetPath, ui, bits, request.carrierHeaderSize, request.carrierSize);
    HideBuffers buffers;
    const FrameContent content{request.password, request.encrypt, request.dataFileName, data, dataPath};
    if (!writeFrame(sink, cipher, ui, content, SeriesEnd::AfterShortChunk, buffers))
        return JobResult::Failed;
    if (!sink.writeFiller(cipher, buffers.chunk, data.length))
        return JobResult::Failed;
    if (!carrier.close()) {
        ui.showMessage(msg::kWriteFailed, formatMessage(msg::kWriteFailed, targetPath, lastErrorText()), kJobMessage);
        return JobResult::Failed;
    }
    return JobResult::Done;
}

} // namespace velmoran
