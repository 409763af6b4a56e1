#include "CarrierBackup.h"

#include "MessageIds.h"
#include "Messages.h"
#include "Paths.h"
#include "File.h"
#include "FileSystem.h"
#include "ReplacementFile.h"
#include "SecureMemory.h"

#include <array>
#include <sys/stat.h>

namespace velmoran {
namespace {

constexpr std::size_t kCopyBlock = 64 * 1024;
constexpr MessageStyle kBackupQuestion{MessageCaption::Title, MessageIcon::Question};

// Copies `source` to `target` through a temporary file in the target's folder.
bool copyFile(const std::string& source, const std::string& target, ReplacementFile::Mode mode)
{
    File in = File::openForReading(source);
    struct stat st {};
    if (!in.isOpen() || ::fstat(in.fd(), &st) != 0)
        return false;
    // The backup's own name is written, never a file a link there points at.
    ReplacementFile out;
    if (!out.create(target, ReplacementFile::Links::Replace))
        return false;
    out.setMode(st.st_mode);
    std::array<std::uint8_t, kCopyBlock> block{};
    for (;;) {
        const std::int64_t n = in.read(block.data(), block.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (!out.file().writeAll(block.data(), static_cast<std::size_t>(n)))
            return false;
    }
    // A copy of the carrier as it was, down to its date and time.
    const timespec times[2] = {st.st_atim, st.st_mtim};
    if (::futimens(out.file().fd(), times) != 0)
        return false;
    return out.commit(mode);
}

} // namespace

std::string backupPathFor(const std::string& carrierPath)
{
    std::string folder = folderOf(carrierPath);
    std::string name = fileNameOf(carrierPath);
    std::string out = folder + "/" + loadString(msg::kBackupPrefix) + name;
    wipeString(folder);
    wipeString(name);
    return out;
}

BackupResult backupCarrier(const JobState& state, Services& ui)
{
    if (!state.doBackup)
        return BackupResult::NotRequested;
    std::string backupPath = backupPathFor(state.carrierPath);
    StringWiper wipeBackupPath(backupPath);

    if (copyFile(state.carrierPath, backupPath, ReplacementFile::Mode::KeepExisting))
        return BackupResult::Created;
    if (fileExists(backupPath)) {
        if (!ui.askYesNo(msg::kAskOverwriteBackup, loadString(msg::kAskOverwriteBackup), kBackupQuestion)) {
            showMessage(ui, msg::kNoBackupCreated, kPageMessage);
            return BackupResult::Declined;
        }
        if (copyFile(state.carrierPath, backupPath, ReplacementFile::Mode::Replace))
            return BackupResult::Created;
    }
    showMessage(ui, msg::kBackupFailed, kPageMessage);
    return BackupResult::Failed;
}

} // namespace velmoran
