/*
 * Writes an unhide job's output into a replacement file beside the target and reports create and
 * commit failures as job messages. After a failed restore, what was written can be kept under the
 * target name with ".incomplete" appended.
 */
#include "RestoredFile.h"

#include "FileSystem.h"
#include "MessageIds.h"
#include "Messages.h"
#include "SecureMemory.h"

namespace velmoran {
namespace {

constexpr const char* kIncompleteSuffix = ".incomplete";

} // namespace

RestoredFile::~RestoredFile()
{
    wipeString(target_);
}

bool RestoredFile::open(const std::string& target, Services& ui)
{
    // The target is stored before creation, so later messages can name it.
    target_ = target;
    if (temp_.create(target))
        return true;
    ui.showMessage(msg::kCreateFailed, formatMessage(msg::kCreateFailed, target, lastErrorText()), kJobMessage);
    return false;
}

bool RestoredFile::commit(Services& ui)
{
    if (temp_.commit())
        return true;
    ui.showMessage(msg::kWriteFailed, formatMessage(msg::kWriteFailed, target_, lastErrorText()), kJobMessage);
    return false;
}

std::string RestoredFile::keepPart(Services& ui)
{
    // Nothing is kept, and "" is returned, when no file is open, the user stopped, or nothing was
    // written.
    if (!temp_.isOpen() || ui.stopRequested() || temp_.file().size() <= 0)
        return {};
    std::string kept = temp_.keepUnder(target_ + kIncompleteSuffix);
    ui.showMessage(msg::kRestoreKeptIncomplete, formatMessage(msg::kRestoreKeptIncomplete, kept), kJobMessage);
    return kept;
}

} // namespace velmoran
