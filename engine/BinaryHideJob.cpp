#include "CarrierReplacement.h"
#include "Cipher.h"
#include "Embedding.h"
#include "EncodedCarrierJobs.h"
#include "FileSystem.h"
#include "FormatConstants.h"
#include "FrameWriter.h"
#include "HideJobs.h"
#include "MessageIds.h"
#include "Messages.h"
#include "Paths.h"
#include "Progress.h"
#include "ReplacementFile.h"
#include "SampleRunStream.h"
#include "SampleWidths.h"

#include <cerrno>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace velmoran {
namespace {

// Frame bytes go into the lowest bit of the carrier's samples: each group is read,
// embedded and written back through one buffer, one call each way. Only the sample runs
// are read and written; every other byte of the carrier stays as it was.
class SampleSink : public FrameSink {
public:
    SampleSink(SampleRunStream& carrier, const std::string& path, Services& ui, int bits)
        : carrier_(carrier), path_(path), ui_(ui), bits_(bits), samples_(kSampleBufferSize)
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

    void blockDone(std::uint64_t) override { reportProgress(); }

    // Fills the lowest bits of every sample after the frame, up to the end of the samples,
    // with keystream stirred into the last data chunk, so the used and the unused part
    // of the carrier look alike.
    bool writeFiller(CipherState& cipher, SecureBuffer& chunk)
    {
        const std::size_t passLength = kChunkSize * static_cast<std::size_t>(bits_);
        for (;;) {
            ui_.pumpMessages();
            if (ui_.stopRequested())
                return false;
            const std::int64_t got = carrier_.readAt(samples_.data(), passLength, position_);
            if (got < 0)
                return readFailed();
            for (std::size_t k = 0; k < kChunkSize; ++k)
                chunk[k] = static_cast<std::uint8_t>(chunk[k] ^ cryptByte(cipher, kSizeMask));
            // A short last pass still embeds into the whole buffer; only the bytes that
            // were read go back, so every sample start up to the end of the samples carries filler.
            embedBytes(samples_.data(), passLength, bits_, chunk.data(), kChunkSize);
            if (!writeBack(static_cast<std::size_t>(got)))
                return false;
            reportProgress();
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

    // The bar and the byte count both measure the samples gone through.
    void reportProgress()
    {
        const auto done = static_cast<std::uint64_t>(position_);
        ui_.setProgress(percentOf(done, static_cast<std::uint64_t>(carrier_.length())), done);
    }

    SampleRunStream& carrier_;
    const std::string& path_;
    Services& ui_;
    int bits_;
    std::int64_t position_ = 0;
    SecureBuffer samples_;
};

constexpr std::size_t kCopyBlock = 64 * 1024;

// Copies the whole carrier into the new file that will take its place.
bool copyCarrier(File& from, File& to, Services& ui)
{
    SecureBuffer block(kCopyBlock);
    std::int64_t at = 0;
    for (;;) {
        ui.pumpMessages();
        if (ui.stopRequested())
            return false;
        const std::int64_t got = from.readAt(block.data(), block.size(), at);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!to.writeAt(block.data(), static_cast<std::size_t>(got), at))
            return false;
        at += got;
    }
}

// True when the folder of the new file has room for a copy of `bytes`.
bool roomFor(const File& file, std::int64_t bytes)
{
    struct statvfs fs {};
    if (::fstatvfs(file.fd(), &fs) != 0)
        return true; // unknown: the writes will tell
    const auto free = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
    return free >= static_cast<unsigned long long>(bytes);
}

// Hides into `carrier` (the carrier itself, or its new copy), from its sample runs.
bool hideInto(const HideRequest& request, CipherState& cipher, Services& ui, File& carrier, DataFile& data)
{
    const SampleLayout layout = hidingLayout(request.carrierSamples, static_cast<std::uint8_t>(request.carrierBits),
                                             request.carrierHeaderSize, carrier.size());
    const int bits = layout.bits;
    if (!isSampleWidth(bits) || request.carrierHeaderSize < 0) {
        ui.showMessage(msg::kSampleWidthUnsupported, formatMessage(msg::kSampleWidthUnsupported, bits), kJobMessage);
        return false;
    }
    SampleRunStream samples(carrier, layout);
    SampleSink sink(samples, request.targetPath, ui, bits);
    HideBuffers buffers;
    const FrameContent content{request.password, request.encrypt, request.dataFileName, data, request.dataPath};
    if (!writeFrame(sink, cipher, ui, content, SeriesEnd::AfterShortChunk, buffers))
        return false;
    return sink.writeFiller(cipher, buffers.chunk);
}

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
        showFileMessage(ui, msg::kCarrierReadOpenFailed, FileAction::Open, targetPath, errno);
        return JobResult::Failed;
    }
    File carrier = File::openForReadWrite(targetPath);
    struct stat carrierStatus {};
    if (!carrier.isOpen() || ::fstat(carrier.fd(), &carrierStatus) != 0) {
        showMessage(ui, msg::kCarrierWriteOpenFailed);
        return JobResult::Failed;
    }

    // A carrier with several names keeps them all only when it is changed where it is; such
    // a carrier is the one case that a crash during the job can leave half written.
    if (hasSeveralNames(carrierStatus)) {
        UnstoppableServices unstoppable(ui);
        if (!hideInto(request, cipher, unstoppable, carrier, data))
            return JobResult::Failed;
        if (!carrier.close()) {
            ui.showMessage(msg::kWriteFailed, formatMessage(msg::kWriteFailed, targetPath, lastErrorText()),
                           kJobMessage);
            return JobResult::Failed;
        }
        return JobResult::Done;
    }

    // Otherwise the new carrier is written beside the old one and takes its place in one
    // rename once it is complete and on the disk: an interrupted job leaves the carrier as
    // it was. Only the sample runs of the copy differ from the carrier.
    ReplacementFile temp;
    if (!temp.create(targetPath)) {
        showFileMessage(ui, msg::kTempFileOpenFailed, FileAction::Create, targetPath, errno);
        return JobResult::Failed;
    }
    if (!roomFor(temp.file(), carrierStatus.st_size)) {
        ui.showMessage(msg::kNoRoomForCarrierCopy,
                       formatMessage(msg::kNoRoomForCarrierCopy, folderOf(targetPath),
                                     std::to_string(static_cast<long long>(carrierStatus.st_size))),
                       kJobMessage);
        return JobResult::Failed;
    }
    if (!copyCarrier(carrier, temp.file(), ui)) {
        if (!ui.stopRequested())
            ui.showMessage(msg::kWriteFailed, formatMessage(msg::kWriteFailed, temp.path(), lastErrorText()),
                           kJobMessage);
        return JobResult::Failed;
    }
    if (!hideInto(request, cipher, ui, temp.file(), data) || !replaceCarrier(temp, carrierStatus, targetPath, ui))
        return JobResult::Failed;
    return JobResult::Done;
}

} // namespace velmoran
