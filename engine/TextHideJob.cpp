#include "Embedding.h"
#include "FrameWriter.h"
#include "HideJobs.h"
#include "Messages.h"
#include "MessageIds.h"
#include "Paths.h"
#include "Progress.h"
#include "TextLines.h"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmoran {
namespace {

// How often the copy of the carrier's remaining lines reports progress.
constexpr std::uint64_t kLinesPerProgressStep = 1000;

// Each frame byte goes onto the next carrier line as 8 trailing tabs and spaces; past
// the carrier's end the lines are empty and the text grows.
class TextSink : public FrameSink {
public:
    TextSink(LineReader& reader, LineWriter& writer, Services& ui, const std::string& carrierPath,
             const std::string& tempPath, std::int64_t carrierLines)
        : reader_(reader), writer_(writer), ui_(ui), carrierPath_(carrierPath), tempPath_(tempPath),
          carrierLines_(carrierLines)
    {
    }
    ~TextSink() override { wipeString(line_); }

    bool put(const std::uint8_t* bytes, std::size_t count) override
    {
        for (std::size_t k = 0; k < count; ++k) {
            reader_.next(line_);
            if (reader_.failed())
                return readFailed();
            embedBytes(line_, bytes + k, 1);
            line_.pop_back(); // the writer ends every line in CR LF itself
            if (!writeLine())
                return false;
        }
        return true;
    }

    void blockDone(std::uint64_t dataBytesDone) override
    {
        dataBytesDone_ = dataBytesDone;
        reportProgress();
    }

    // Copies the carrier's remaining lines unchanged. At least one line is written, so a
    // carrier whose lines the frame used up ends with an empty line.
    bool copyRest(std::int64_t carrierLength)
    {
        do {
            ui_.pumpMessages();
            reader_.next(line_);
            if (reader_.failed())
                return readFailed();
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

    void reportProgress()
    {
        ui_.setProgress(percentOf(linesWritten_, static_cast<std::uint64_t>(carrierLines_)), dataBytesDone_);
    }

    LineReader& reader_;
    LineWriter& writer_;
    Services& ui_;
    const std::string& carrierPath_;
    const std::string& tempPath_;
    std::int64_t carrierLines_;
    std::string line_;
    std::uint64_t linesWritten_ = 0;
    std::uint64_t dataBytesDone_ = 0;
};

// Removes the temporary file unless the job got as far as renaming it over the carrier.
class TempFileGuard {
public:
    explicit TempFileGuard(std::string& path) : path_(path) {}
    ~TempFileGuard()
    {
        if (!committed_)
            ::unlink(path_.c_str());
        wipeString(path_);
    }
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;
    void commit() { committed_ = true; }

private:
    std::string& path_;
    bool committed_ = false;
};

// The file a path finally names, so that a carrier given as a symbolic link has its
// target replaced and the link stays.
std::string resolvedPath(const std::string& path)
{
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return path;
    std::string result(real);
    std::free(real);
    return result;
}

void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

int hideInTextCarrier(WizardState& state, Services& ui, std::string targetPath, std::string dataPath,
                      std::string password)
{
    StringWiper wipeTarget(targetPath), wipeData(dataPath), wipePassword(password);
    WaitCursor wait(ui);

    File carrier = File::openForReading(targetPath);
    struct stat carrierStatus {};
    if (!carrier.valid() || ::fstat(carrier.fd(), &carrierStatus) != 0) {
        showMessage(ui, msg::kCarrierOpenFailed);
        return 0;
    }
    std::string realTarget = resolvedPath(targetPath);
    StringWiper wipeReal(realTarget);
    std::string tempPath = folderOf(realTarget) + "/VLMXXXXXX";
    const int tempFd = ::mkstemp(tempPath.data());
    if (tempFd < 0) {
        showMessage(ui, msg::kTempFileOpenFailed);
        wipeString(tempPath);
        return 0;
    }
    TempFileGuard removeTemp(tempPath);
    File temp(tempFd);

    DataFile data;
    if (!openDataFile(dataPath, state.originalSize, msg::kHideDataOpenFailed, ui, data))
        return 0;

    LineReader reader(carrier);
    LineWriter writer(temp);
    TextSink sink(reader, writer, ui, targetPath, tempPath, state.carrierSize);
    HideBuffers buffers;
    const FrameContent content{password, state.doEncrypt != 0, state.dataFileName, data, dataPath};
    if (!writeFrame(sink, state.cipher, ui, content, SeriesEnd::AfterShortChunk, buffers) ||
        !sink.copyRest(static_cast<std::int64_t>(carrierStatus.st_size)) || !sink.flush())
        return 0;

    // The new text takes the carrier's place only once it is complete and on the disk,
    // with the carrier's permissions (and owner, where we may set it).
    ::fchmod(temp.fd(), carrierStatus.st_mode & 07777);
    if (::fchown(temp.fd(), carrierStatus.st_uid, carrierStatus.st_gid) != 0) {
        // Only root may give a file away; the file stays ours otherwise.
    }
    if (!temp.sync() || !temp.close()) {
        ui.showMessage(msg::kWriteFailed, formatMessage(msg::kWriteFailed, tempPath, lastErrorText()), kJobMessage);
        return 0;
    }
    if (::rename(tempPath.c_str(), realTarget.c_str()) != 0) {
        ui.showMessage(msg::kCarrierReplaceFailed, formatMessage(msg::kCarrierReplaceFailed, lastErrorText()),
                       kJobMessage);
        return 0;
    }
    removeTemp.commit();
    syncFolder(folderOf(realTarget));
    return 1;
}

} // namespace velmoran
