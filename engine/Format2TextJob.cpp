/*
 * Hides a data file in a text carrier. The data is first compressed into a spool. A prefix (salt,
 * stream header and sealed first record) and then the sealed body records are written into a
 * replacement file, one byte per carrier line. The carrier's leftover lines are copied unchanged,
 * and the result then takes the carrier's place. TextLines pairs a LineReader on the carrier with
 * a LineWriter on the temporary file, and each byte that put() places uses up one carrier line.
 */
#include "CarrierReplacement.h"
#include "Embedding.h"
#include "FileSystem.h"
#include "Format2Frame.h"
#include "Format2JobSupport.h"
#include "Format2Jobs.h"
#include "Format2Spool.h"
#include "Format2Stream.h"
#include "MessageIds.h"
#include "Messages.h"
#include "Progress.h"
#include "ReplacementFile.h"
#include "SecureMemory.h"
#include "TextLines.h"

#include <cerrno>
#include <cstring>

namespace velmoran::format2 {
namespace {

// Frame bytes onto carrier lines, one byte as 8 trailing tabs and spaces per line, as
// format 1.1 does; past the carrier's end the lines are empty and the text grows.
class TextLines {
public:
    TextLines(File& carrier, File& temp) : reader_(carrier), writer_(temp) {}
    ~TextLines() { wipeString(line_); }

    // Stops at the first read or write failure, with earlier lines already written; the caller
    // tells the two failures apart through readFailed().
    bool put(const std::uint8_t* bytes, std::size_t count)
    {
        for (std::size_t k = 0; k < count; ++k) {
            if (!readLine())
                return false;
            embedBytes(line_, bytes + k, 1);
            line_.pop_back(); // the writer ends every line in CR LF itself
            if (!writer_.writeLine(line_))
                return false;
        }
        return true;
    }

    // The carrier's remaining lines, unchanged.
    bool copyRest(std::int64_t carrierLength)
    {
        // Loops on the reader's byte position, not a line count, so the copy ends at the carrier
        // size taken when it was opened. The final flush's result decides success, so buffered
        // bytes that fail to write still fail the job.
        while (reader_.position() < carrierLength)
            if (!readLine() || !writer_.writeLine(line_))
                return false;
        return writer_.flush();
    }

    bool readFailed() const { return reader_.failed(); }

private:
    // The leading pieces of a line too long to hold go out as they come.
    bool readLine()
    {
        // A line longer than the reader holds arrives in pieces with lineEnded() false. Only the
        // final piece stays in line_, so put() embeds its byte at the end of that piece alone.
        reader_.next(line_);
        while (!reader_.failed() && !reader_.lineEnded()) {
            if (!writer_.writePart(line_))
                return false;
            reader_.next(line_);
        }
        return !reader_.failed();
    }

    LineReader reader_;
    LineWriter writer_;
    std::string line_;
};

} // namespace

JobResult hideInText(const HideRequest& request, Services& ui)
{
    const std::string& targetPath = request.targetPath;
    WaitCursor wait(ui);

    // The whole data is compressed before anything is sealed, because the head states the sealed
    // body length, which sealedBodyLength derives from the spool's length.
    CompressedSpool spool;
    if (!spoolData(request, msg::kHideDataOpenFailed, ui, spool))
        return JobResult::Failed;
    const auto dataSize = static_cast<std::uint64_t>(request.dataSize);
    File carrier;
    struct stat status {};
    if (!openCarrier(targetPath, msg::kCarrierOpenFailed, ui, carrier, status))
        return JobResult::Failed;
    ReplacementFile temp;
    if (!temp.create(targetPath)) {
        showFileMessage(ui, msg::kTempFileOpenFailed, FileAction::Create, targetPath, errno);
        return JobResult::Failed;
    }

    FrameKeys keys;
    if (!makeKeys(request.password, keys, ui))
        return JobResult::Failed;
    Sealer sealer(keys.stream);
    Head head;
    head.dataSize = dataSize;
    head.bodyLength = sealedBodyLength(spool.length());
    head.name = request.dataFileName;
    std::uint8_t prefix[kPrefixBytes];
    writePrefix(keys, sealer, head, prefix);
    TextLines lines(carrier, temp.file());
    // Picks the message by the side that failed: a carrier read error names the carrier, and any
    // other failure is reported as a write to the temporary file.
    const auto failed = [&] {
        if (lines.readFailed())
            ui.showMessage(msg::kReadFailed, formatMessage(msg::kReadFailed, targetPath, lastErrorText()),
                           kJobMessage);
        else
            ui.showMessage(msg::kWriteFailed, formatMessage(msg::kWriteFailed, temp.path(), lastErrorText()),
                           kJobMessage);
        return JobResult::Failed;
    };
    const bool prefixWritten = lines.put(prefix, kPrefixBytes);
    // The prefix holds key material, so it is wiped whether or not writing it succeeded, before
    // the failure path returns.
    secureZero(prefix, sizeof prefix);
    if (!prefixWritten)
        return failed();

    SecureBuffer plain(kRecordPlainBytes);
    SecureBuffer sealed(kRecordSealedBytes);
    std::uint64_t frameDone = kPrefixBytes;
    for (bool last = false; !last;) {
        ui.pumpMessages();
        // Stopping returns before replaceCarrier, so the carrier is not replaced.
        if (ui.stopRequested())
            return JobResult::Failed;
        // The spool sets `last` on its final record, which is sealed with that flag; each sealed
        // record is its plaintext length plus kRecordOverhead bytes.
        const std::int64_t length = spool.next(plain.data(), last);
        if (length < 0) {
            showFileMessage(ui, msg::kTempFileOpenFailed, FileAction::Create, targetPath, errno);
            return JobResult::Failed;
        }
        sealer.sealRecord(plain.data(), static_cast<std::size_t>(length), last, sealed.data());
        if (!lines.put(sealed.data(), static_cast<std::size_t>(length) + kRecordOverhead))
            return failed();
        // Progress counts frame bytes placed, prefix included, against the whole frame length of
        // kPrefixBytes plus the stated body length.
        frameDone += static_cast<std::uint64_t>(length) + kRecordOverhead;
        ui.setProgress(percentOf(frameDone, kPrefixBytes + head.bodyLength), dataSize);
    }
    // Lines after the frame's last byte are copied as they are, bounded by the carrier's size from
    // its stat.
    if (!lines.copyRest(status.st_size))
        return failed();
    // The new text takes the carrier's place only once it is complete; a carrier with
    // several names gets it written over its own content.
    return replaceCarrier(temp, status, targetPath, ui) ? JobResult::Done : JobResult::Failed;
}

} // namespace velmoran::format2
