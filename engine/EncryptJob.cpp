/*
 * Writes the data file as a standalone encrypted file. A type tag and a two-byte version come
 * first, then the frame, all through VefSink into a replacement file. That file is renamed over
 * the target only after finish succeeds.
 */
#include "FileSystem.h"
#include "FormatConstants.h"
#include "FrameWriter.h"
#include "HideJobs.h"
#include "Messages.h"
#include "MessageIds.h"
#include "Progress.h"
#include "ReplacementFile.h"

#include <cerrno>

namespace velmoran {
namespace {

// Frame bytes go to the file as they are.
class VefSink : public FrameSink {
public:
    VefSink(File& out, const std::string& path, Services& ui, std::uint64_t total)
        : out_(out), path_(path), ui_(ui), total_(total)
    {
    }

    // Reports a write failure itself, so callers only return on false.
    bool put(const std::uint8_t* bytes, std::size_t count) override
    {
        if (out_.writeAll(bytes, count))
            return true;
        ui_.showMessage(msg::kWriteFailed, formatMessage(msg::kWriteFailed, path_, lastErrorText()), kJobMessage);
        return false;
    }

    // Progress counts data bytes against the data file's length, not bytes written.
    void blockDone(std::uint64_t dataBytesDone) override
    {
        ui_.setProgress(percentOf(dataBytesDone, total_), dataBytesDone);
    }

private:
    File& out_;
    const std::string& path_;
    Services& ui_;
    std::uint64_t total_;
};

} // namespace

JobResult encryptToFile(const HideRequest& request, CipherState& cipher, Services& ui)
{
    const std::string& targetPath = request.targetPath;
    const std::string& dataPath = request.dataPath;
    WaitCursor wait(ui);

    DataFile data;
    if (!openDataFile(dataPath, request.dataSize, msg::kEncryptSourceOpenFailed, ui, data))
        return JobResult::Failed;
    // Written beside the target and renamed over it when complete: a failed run never
    // leaves a half-written file, nor costs an older file of that name.
    ReplacementFile out;
    if (!out.create(targetPath)) {
        showFileMessage(ui, msg::kVefCreateFailed, FileAction::Create, targetPath, errno);
        return JobResult::Failed;
    }

    VefSink sink(out.file(), targetPath, ui, data.length);
    const std::uint8_t version[2] = {kVefFormatMajor, kVefFormatMinor};
    // The header bytes go through the same sink, so a write failure there is reported the same
    // way.
    if (!sink.put(reinterpret_cast<const std::uint8_t*>(kVefTypeTag.data()), kVefTypeTag.size()) ||
        !sink.put(version, sizeof version))
        return JobResult::Failed;

    HideBuffers buffers;
    const FrameContent content{request.password, request.encrypt, request.dataFileName, data, dataPath};
    // Ends the series at the end of the data, as no filler follows in this file.
    if (!writeFrame(sink, cipher, ui, content, SeriesEnd::AtEndOfData, buffers))
        return JobResult::Failed;
    if (!out.finish()) {
        ui.showMessage(msg::kWriteFailed, formatMessage(msg::kWriteFailed, targetPath, lastErrorText()), kJobMessage);
        return JobResult::Failed;
    }
    // finish writes the file out before commit renames it; renamed() separates a failure after the
    // rename from one before it, which picks the message.
    if (!out.commit()) {
        showMessage(ui, out.renamed() ? msg::kWriteFailed : msg::kVefCreateFailed);
        return JobResult::Failed;
    }
    return JobResult::Done;
}

} // namespace velmoran
