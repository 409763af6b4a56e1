#pragma once

#include "ReplacementFile.h"
#include "Services.h"

#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace velmoran {

// Passes everything on to the user interface but a request to stop: a job that changes a
// carrier in place would leave it with half a frame.
class UnstoppableServices : public Services {
public:
    explicit UnstoppableServices(Services& ui) : ui_(ui) {}
    void showMessage(MessageId id, const std::string& text, MessageStyle style) override { ui_.showMessage(id, text, style); }
    bool askYesNo(MessageId id, const std::string& text, MessageStyle style) override
    {
        return ui_.askYesNo(id, text, style);
    }
    Answer askYesNoCancel(MessageId id, const std::string& text, MessageStyle style) override
    {
        return ui_.askYesNoCancel(id, text, style);
    }
    void showFileMessage(MessageId id, const std::string& text, MessageStyle style, FileAction action,
                         const std::string& path, int error) override
    {
        ui_.showFileMessage(id, text, style, action, path, error);
    }
    void setProgress(int percent, std::uint64_t bytesDone) override { ui_.setProgress(percent, bytesDone); }
    void pumpMessages() override { ui_.pumpMessages(); }
    bool stopRequested() override { return false; }
    void setWaitCursor(bool on) override { ui_.setWaitCursor(on); }
    void showPleaseWait(const std::string& text) override { ui_.showPleaseWait(text); }
    void hidePleaseWait() override { ui_.hidePleaseWait(); }
    void setStepLabel(MessageId messageId) override { ui_.setStepLabel(messageId); }
    void beginJobSteps(JobSide side) override { ui_.beginJobSteps(side); }
    void setStepState(JobStep step, StepState state) override { ui_.setStepState(step, state); }
    void finishJobSteps() override { ui_.finishJobSteps(); }

private:
    Services& ui_;
};

// True when the carrier has several names (hard links): only a change where it is keeps
// them all, and that is the one case in which a crash during a job can leave the carrier
// half written.
inline bool hasSeveralNames(const struct stat& carrier)
{
    return S_ISREG(carrier.st_mode) && carrier.st_nlink > 1;
}

struct StreamClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using Stream = std::unique_ptr<std::FILE, StreamClose>;

// A stdio stream over a second descriptor of a new carrier's file, open for reading and
// writing: the encoders of PNG and FLAC write through buffered streams, and the temporary
// file keeps its own descriptor to finish. Null (errno set) on a failure.
Stream streamOver(File& file);

// Puts the new carrier written to `temp` in the place of the carrier at `targetPath`, whose
// status is `carrier`: the new file gets its permissions (and owner, where we may set it),
// goes to the disk and is renamed over it. A carrier with several names instead gets the
// new content written over its own, so that every name keeps it; no request to stop is
// heeded then. False, after telling the user why, on a failure; the carrier is then as it
// was, except when the rename happened but its folder could not be flushed, or a carrier
// with several names could not be written whole, which are reported as a failed write of
// the carrier itself.
bool replaceCarrier(ReplacementFile& temp, const struct stat& carrier, const std::string& targetPath, Services& ui);

} // namespace velmoran
