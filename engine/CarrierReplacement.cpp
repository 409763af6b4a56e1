#include "CarrierReplacement.h"

#include "FileSystem.h"
#include "MessageIds.h"
#include "Messages.h"
#include "SecureMemory.h"

#include <unistd.h>

namespace velmoran {
namespace {

constexpr std::size_t kCopyBlock = 64 * 1024;

void carrierWriteFailed(Services& ui, const std::string& targetPath)
{
    ui.showMessage(msg::kWriteFailed, formatMessage(msg::kWriteFailed, targetPath, lastErrorText()), kJobMessage);
}

// Writes the complete new content over the carrier itself, cuts it to the new length and
// pushes it to the disk. The new content is whole in `temp` before the first byte of the
// carrier changes.
bool overwriteInPlace(ReplacementFile& temp, const std::string& targetPath, Services& ui)
{
    File carrier = File::openForReadWrite(targetPath);
    if (!carrier.isOpen()) {
        showMessage(ui, msg::kCarrierWriteOpenFailed);
        return false;
    }
    SecureBuffer block(kCopyBlock);
    std::int64_t at = 0;
    for (;;) {
        ui.pumpMessages();
        const std::int64_t got = temp.file().readAt(block.data(), block.size(), at);
        if (got < 0) {
            ui.showMessage(msg::kReadFailed, formatMessage(msg::kReadFailed, temp.path(), lastErrorText()),
                           kJobMessage);
            return false;
        }
        if (got == 0)
            break;
        if (!carrier.writeAt(block.data(), static_cast<std::size_t>(got), at)) {
            carrierWriteFailed(ui, targetPath);
            return false;
        }
        at += got;
    }
    if (::ftruncate(carrier.fd(), at) != 0 || !carrier.sync() || !carrier.close()) {
        carrierWriteFailed(ui, targetPath);
        return false;
    }
    return true;
}

} // namespace

Stream streamOver(File& file)
{
    const int fd = ::dup(file.fd());
    if (fd < 0)
        return nullptr;
    Stream stream(::fdopen(fd, "w+b"));
    if (!stream)
        ::close(fd);
    return stream;
}

bool replaceCarrier(ReplacementFile& temp, const struct stat& carrier, const std::string& targetPath, Services& ui)
{
    if (hasSeveralNames(carrier))
        return overwriteInPlace(temp, targetPath, ui);
    temp.setMode(carrier.st_mode);
    temp.setOwner(carrier.st_uid, carrier.st_gid);
    if (!temp.finish()) {
        ui.showMessage(msg::kWriteFailed, formatMessage(msg::kWriteFailed, temp.path(), lastErrorText()), kJobMessage);
        return false;
    }
    if (temp.commit())
        return true;
    // Renamed but the folder not flushed: the new carrier is in place, but may not survive a
    // power failure, so "left as it was" would not be true.
    if (temp.renamed())
        carrierWriteFailed(ui, targetPath);
    else
        ui.showMessage(msg::kCarrierReplaceFailed, formatMessage(msg::kCarrierReplaceFailed, lastErrorText()),
                       kJobMessage);
    return false;
}

} // namespace velmoran
