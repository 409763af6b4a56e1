#include "CarrierReplacement.h"
#include "Embedding.h"
#include "FrameWriter.h"
#include "HideJobs.h"
#include "Messages.h"
#include "MessageIds.h"
#include "Progress.h"
#include "FileSystem.h"
#include "ReplacementFile.h"
#include "TextLines.h"

#include <cerrno>
#include <sys/stat.h>

namespace velmoran {
namespace {

// How often the copy of the carrier's remaining lines reports progress.
constexpr std::uint64_t kLinesPerProgressStep = 1000;

// Each frame byte goes onto the next carrier line as 8 trailing tabs and spaces; past
// the carrier's end the lines are empty and the text grows.
class TextSink : public FrameSink {
public:
    TextSink(LineReader& reader, LineWriter& writer, Services& ui, const std::string& carrierPath,
             const std::string& tempPath, std::int64_t carrierBytes)
        : reader_(reader), writer_(writer), ui_(ui), carrierPath_(carrierPath), tempPath_(tempPath),
          carrierBytes_(carrierBytes)
    {
    }
    ~TextSink() override { wipeString(line_); }

    bool put(const std::uint8_t* bytes, std::size_t count) override
    {
        for (std::size_t k = 0; k < count; ++k) {
            if (!readLine())
                return false;
            embedBytes(line_, bytes + k, 1);
            line_.pop_back(); // the writer ends every line in CR LF itself
            if (!writeLine())
                return false;
        }
        return true;
    }

    void blockDone(std::uint64_t) override { reportProgress(); }

    // Copies the carrier's remaining lines unchanged. At least one line is written, so a
    // carrier whose lines the frame used up ends with an empty line.
    bool copyRest(std::int64_t carrierLength)
    {
        do {
            ui_.pumpMessages();
            if (ui_.stopRequested())
                return false;
            if (!readLine())
                return false;
            if (!writeLine())
                return false;
            if (linesWritten_ % kLinesPerProgressStep == 0)
                reportProgress();
        } while (reader_.position() < carrierLength);
        reportProgress();
        return true;
    }

    bool flush()
    {
        return writer_.flush() || writeFailed();
    }

private:
    // Reads the next carrier line into line_. The leading pieces of a line too long to
    // hold go to the new text as they come, so line_ keeps only the line's last piece.
    bool readLine()
    {
        reader_.next(line_);
        while (!reader_.failed() && !reader_.lineEnded()) {
            if (!writer_.writePart(line_))
                return writeFailed();
            reader_.next(line_);
        }
        return !reader_.failed() || readFailed();
    }

    bool writeLine()
    {
        ++linesWritten_;
        return writer_.writeLine(line_) || writeFailed();
    }

    bool writeFailed()
    {
        ui_.showMessage(msg::kWriteFailed, formatMessage(msg::kWriteFailed, tempPath_, lastErrorText()), kJobMessage);
        return false;
    }

    bool readFailed()
    {
        ui_.showMessage(msg::kReadFailed, formatMessage(msg::kReadFailed, carrierPath_, lastErrorText()),
                        kJobMessage);
        return false;
    }

    // The bar and the byte count both measure the carrier's bytes gone through.
    void reportProgress()
    {
        const auto done = static_cast<std::uint64_t>(reader_.position());
        ui_.setProgress(percentOf(done, static_cast<std::uint64_t>(carrierBytes_)), done);
    }

    LineReader& reader_;
    LineWriter& writer_;
    Services& ui_;
    const std::string& carrierPath_;
    const std::string& tempPath_;
    std::int64_t carrierBytes_;
    std::string line_;
    std::uint64_t linesWritten_ = 0;
};

} // namespace

JobResult hideInTextCarrier(const HideRequest& request, CipherState& cipher, Services& ui)
{
    const std::string& targetPath = request.targetPath;
    const std::string& dataPath = request.dataPath;
    WaitCursor wait(ui);

    File carrier = File::openForReading(targetPath);
    struct stat carrierStatus {};
    if (!carrier.isOpen() || ::fstat(carrier.fd(), &carrierStatus) != 0) {
        showFileMessage(ui, msg::kCarrierOpenFailed, FileAction::Open, targetPath, errno);
        return JobResult::Failed;
    }
    ReplacementFile temp;
    if (!temp.create(targetPath)) {
        showFileMessage(ui, msg::kTempFileOpenFailed, FileAction::Create, targetPath, errno);
        return JobResult::Failed;
    }

    DataFile data;
    if (!openDataFile(dataPath, request.dataSize, msg::kHideDataOpenFailed, ui, data))
        return JobResult::Failed;

    LineReader reader(carrier);
    LineWriter writer(temp.file());
    TextSink sink(reader, writer, ui, targetPath, temp.path(), static_cast<std::int64_t>(carrierStatus.st_size));
    HideBuffers buffers;
    const FrameContent content{request.password, request.encrypt, request.dataFileName, data, dataPath};
    if (!writeFrame(sink, cipher, ui, content, SeriesEnd::AfterShortChunk, buffers) ||
        !sink.copyRest(static_cast<std::int64_t>(carrierStatus.st_size)) || !sink.flush())
        return JobResult::Failed;

    // The new text takes the carrier's place only once it is complete and on the disk.
    return replaceCarrier(temp, carrierStatus, targetPath, ui) ? JobResult::Done : JobResult::Failed;
}

} // namespace velmoran
