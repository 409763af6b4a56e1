/*
 * Encrypts the data file into a ".vef" and holds steps the format-2 hide jobs share: opening and
 * length-checking the data file, spooling it compressed beside the carrier, opening the carrier
 * with its status, and reporting failures. encryptToFile opens the data, creates a replacement
 * beside the target, derives the keys and writes the header and sealed prefix. It then seals the
 * compressed data record by record. Only commitVef renames the result into place, so an earlier
 * failure or stop leaves the target as it was.
 */
#include "Format2Jobs.h"

#include "FileSystem.h"
#include "Format2Frame.h"
#include "Format2JobSupport.h"
#include "Format2Spool.h"
#include "Format2Stream.h"
#include "MessageIds.h"
#include "Messages.h"
#include "Paths.h"
#include "Progress.h"
#include "ReplacementFile.h"
#include "SecureMemory.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace velmoran::format2 {

void reportWriteFailed(Services& ui, const std::string& path)
{
    // The reason comes from lastErrorText() at the moment of this call, so it has to follow the
    // failed write directly.
    ui.showMessage(msg::kWriteFailed, formatMessage(msg::kWriteFailed, path, lastErrorText()), kJobMessage);
}

void reportReadFailed(Services& ui, const std::string& path, const std::string& why)
{
    ui.showMessage(msg::kReadFailed, formatMessage(msg::kReadFailed, path, why), kJobMessage);
}

namespace {

// Opens the data file and checks that it still has the length chosen on the pages.
bool openData(const std::string& path, std::int64_t expected, MessageId openFailedMessage, Services& ui, File& out)
{
    out = File::openForReading(path);
    if (!out.isOpen()) {
        showFileMessage(ui, openFailedMessage, FileAction::Open, path, errno);
        return false;
    }
    if (out.size() != expected) {
        showMessage(ui, msg::kDataFileChanged);
        return false;
    }
    return true;
}

// Renames the finished ".vef" into place.
bool commitVef(ReplacementFile& temp, Services& ui)
{
    // finish() comes before commit(), and a failure there is reported against the temporary path,
    // not the target.
    if (!temp.finish()) {
        reportWriteFailed(ui, temp.path());
        return false;
    }
    if (temp.commit())
        return true;
    // A failed commit after the rename is reported as a write failure; one before it, as a failure
    // to create the ".vef".
    showMessage(ui, temp.renamed() ? msg::kWriteFailed : msg::kVefCreateFailed);
    return false;
}

// Compresses the data file once into `spool`, beside the carrier; reports a failure.
bool fillSpool(CompressedSpool& spool, File& data, std::uint64_t size, const std::string& dataPath,
               const std::string& carrierPath, Services& ui)
{
    // The spool's temporary storage goes in the carrier's folder, and each Fill outcome has its
    // own message.
    switch (spool.fill(data, size, folderOf(carrierPath))) {
    case CompressedSpool::Fill::Done:
        return true;
    case CompressedSpool::Fill::ReadFailed:
        reportReadFailed(ui, dataPath, lastErrorText());
        return false;
    case CompressedSpool::Fill::DataChanged:
        showMessage(ui, msg::kDataFileChanged);
        return false;
    case CompressedSpool::Fill::SpoolFailed:
        showFileMessage(ui, msg::kTempFileOpenFailed, FileAction::Create, folderOf(carrierPath), errno);
        return false;
    }
    return false;
}

} // namespace

bool spoolData(const HideRequest& request, MessageId openFailedMessage, Services& ui, CompressedSpool& spool)
{
    File data;
    // Short-circuit: the data is spooled only after it opened with the expected length, and a
    // failing step has already reported itself.
    return openData(request.dataPath, request.dataSize, openFailedMessage, ui, data) &&
           fillSpool(spool, data, static_cast<std::uint64_t>(request.dataSize), request.dataPath, request.targetPath,
                     ui);
}

bool openCarrier(const std::string& targetPath, MessageId openFailedMessage, Services& ui, File& carrier,
                 struct stat& status)
{
    carrier = File::openForReading(targetPath);
    if (!carrier.isOpen() || ::fstat(carrier.fd(), &status) != 0) {
        showFileMessage(ui, openFailedMessage, FileAction::Open, targetPath, errno);
        return false;
    }
    return true;
}

std::int64_t frameBits(const std::string& dataPath, std::uint64_t dataSize)
{
    File data = File::openForReading(dataPath);
    if (!data.isOpen())
        return -1;
    const std::int64_t compressed = compressedLength(data, dataSize);
    if (compressed < 0)
        return -1;
    // One usable unit per frame bit, so the prefix plus the sealed body's length in bytes, times
    // 8: a 100-byte frame needs 800 units.
    return static_cast<std::int64_t>(8 * (kPrefixBytes + sealedBodyLength(static_cast<std::uint64_t>(compressed))));
}

JobResult encryptToFile(const HideRequest& request, Services& ui)
{
    const std::string& targetPath = request.targetPath;
    const std::string& dataPath = request.dataPath;
    WaitCursor wait(ui);

    File data;
    if (!openData(dataPath, request.dataSize, msg::kEncryptSourceOpenFailed, ui, data))
        return JobResult::Failed;
    ReplacementFile out;
    // Data and target are both opened before the key is derived, so an unusable path fails first.
    if (!out.create(targetPath)) {
        showFileMessage(ui, msg::kVefCreateFailed, FileAction::Create, targetPath, errno);
        return JobResult::Failed;
    }
    FrameKeys keys;
    if (!makeKeys(request.password, keys, ui))
        return JobResult::Failed;
    Sealer sealer(keys.stream);
    Head head;
    head.dataSize = static_cast<std::uint64_t>(request.dataSize);
    head.name = request.dataFileName;

    // Header and prefix go out in one write: the fixed header bytes from kHeadAssociatedData, then
    // the sealed prefix right after them.
    std::uint8_t start[kVefHeaderBytes + kPrefixBytes];
    std::memcpy(start, kHeadAssociatedData.data(), kVefHeaderBytes);
    writePrefix(keys, sealer, head, start + kVefHeaderBytes);
    if (!out.file().writeAll(start, sizeof start)) {
        reportWriteFailed(ui, targetPath);
        return JobResult::Failed;
    }

    RecordCompressor compressor(data, head.dataSize);
    SecureBuffer plain(kRecordPlainBytes);
    SecureBuffer sealed(kRecordSealedBytes);
    // One record per turn until the compressor flags the last one; that flag is passed on to
    // sealRecord.
    for (bool last = false; !last;) {
        ui.pumpMessages();
        // A stop returns before commitVef, so nothing is renamed over the target.
        if (ui.stopRequested())
            return JobResult::Failed;
        const std::int64_t length = compressor.next(plain.data(), last);
        if (length < 0) {
            // A negative length is either a read error, told apart by readFailed(), or else
            // reported as a changed data file.
            if (compressor.readFailed())
                reportReadFailed(ui, dataPath, lastErrorText());
            else
                showMessage(ui, msg::kDataFileChanged);
            return JobResult::Failed;
        }
        sealer.sealRecord(plain.data(), static_cast<std::size_t>(length), last, sealed.data());
        if (!out.file().writeAll(sealed.data(), static_cast<std::size_t>(length) + kRecordOverhead)) {
            reportWriteFailed(ui, targetPath);
            return JobResult::Failed;
        }
        // Progress counts uncompressed bytes consumed against the data size, not bytes written.
        ui.setProgress(percentOf(compressor.consumed(), head.dataSize), compressor.consumed());
    }
    return commitVef(out, ui) ? JobResult::Done : JobResult::Failed;
}

} // namespace velmoran::format2
