#include "FormatConstants.h"
#include "FrameWriter.h"
#include "HideJobs.h"
#include "Messages.h"
#include "MessageIds.h"
#include "Progress.h"
#include "TempFile.h"

#include <unistd.h>

namespace velmoran {
namespace {

// Frame bytes go to the file as they are.
class VefSink : public FrameSink {
public:
    VefSink(File& out, const std::string& path, Services& ui, std::uint64_t total)
        : out_(out), path_(path), ui_(ui), total_(total)
    {
    }

    bool put(const std::uint8_t* bytes, std::size_t count) override
    {
        if (out_.write(bytes, count))
            return true;
        ui_.showMessage(msg::kWriteFailed, formatMessage(msg::kWriteFailed, path_, lastErrorText()), kJobMessage);
        return false;
    }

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

int encryptToFile(JobState& state, Services& ui, std::string targetPath, std::string dataPath, std::string password)
{
    StringWiper wipeTarget(targetPath), wipeData(dataPath), wipePassword(password);
    WaitCursor wait(ui);

    DataFile data;
    if (!openDataFile(dataPath, state.originalSize, msg::kEncryptSourceOpenFailed, ui, data))
        return 0;
    // Written beside the target and renamed over it when complete: a failed run never
    // leaves a half-written file, nor costs an older file of that name.
    TempFile out(targetPath);
    if (!out.valid()) {
        showMessage(ui, msg::kVefCreateFailed);
        return 0;
    }
    out.setMode(newFileMode(), ::getuid(), ::getgid());

    VefSink sink(out.file(), targetPath, ui, data.length);
    const std::uint8_t version[2] = {kVefFormatMajor, kVefFormatMinor};
    if (!sink.put(reinterpret_cast<const std::uint8_t*>(kVefTypeTag.data()), kVefTypeTag.size()) ||
        !sink.put(version, sizeof version))
        return 0;

    HideBuffers buffers;
    const FrameContent content{password, state.doEncrypt, state.dataFileName, data, dataPath};
    if (!writeFrame(sink, state.cipher, ui, content, SeriesEnd::AtEndOfData, buffers))
        return 0;
    if (!out.finish()) {
        ui.showMessage(msg::kWriteFailed, formatMessage(msg::kWriteFailed, targetPath, lastErrorText()), kJobMessage);
        return 0;
    }
    if (!out.commit()) {
        showMessage(ui, msg::kVefCreateFailed);
        return 0;
    }
    return 1;
}

} // namespace velmoran
