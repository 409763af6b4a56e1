#include "Format2Jobs.h"

#include "Format2Frame.h"
#include "Format2Places.h"
#include "Format2Spool.h"
#include "Format2Stream.h"
#include "Format2Units.h"
#include "Messages.h"
#include "MessageIds.h"
#include "Paths.h"
#include "Progress.h"
#include "SecureMemory.h"
#include "FileSystem.h"
#include "ReplacementFile.h"
#include "CarrierReplacement.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace velmoran::format2 {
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

void writeFailed(Services& ui, const std::string& path)
{
    ui.showMessage(msg::kWriteFailed, formatMessage(msg::kWriteFailed, path, lastErrorText()), kJobMessage);
}

void readFailed(Services& ui, const std::string& path)
{
    ui.showMessage(msg::kReadFailed, formatMessage(msg::kReadFailed, path, lastErrorText()), kJobMessage);
}

// Renames the finished ".vef" into place.
bool commitVef(ReplacementFile& temp, Services& ui)
{
    if (!temp.finish()) {
        writeFailed(ui, temp.path());
        return false;
    }
    if (temp.commit())
        return true;
    showMessage(ui, temp.renamed() ? msg::kWriteFailed : msg::kVefCreateFailed);
    return false;
}

// The sealed body, byte by byte, for the carriers: records are compressed and sealed
// one at a time into a buffer.
class BodyBytes {
public:
    BodyBytes(Sealer& sealer, CompressedSpool& spool)
        : sealer_(sealer), spool_(spool), plain_(kRecordPlainBytes), sealed_(kRecordSealedBytes)
    {
    }

    // False when the spool could not be read.
    bool next(std::uint8_t& byte)
    {
        if (used_ == length_) {
            if (last_)
                return false;
            const std::int64_t plain = spool_.next(plain_.data(), last_);
            if (plain < 0)
                return false;
            sealer_.sealRecord(plain_.data(), static_cast<std::size_t>(plain), last_, sealed_.data());
            length_ = static_cast<std::size_t>(plain) + kRecordOverhead;
            used_ = 0;
        }
        byte = sealed_[used_++];
        return true;
    }

private:
    Sealer& sealer_;
    CompressedSpool& spool_;
    SecureBuffer plain_;
    SecureBuffer sealed_;
    std::size_t used_ = 0;
    std::size_t length_ = 0;
    bool last_ = false;
};

// Sets a unit's lowest bit by adding or subtracting 1 (keyed), within 0..255. A step
// bit is taken only where the unit changes and has both neighbours. Written without
// branches: whether a unit changes is a coin toss.
void matchBit(std::uint8_t& unit, bool bit, KeyedRandom& step)
{
    const unsigned change = (unit ^ static_cast<unsigned>(bit)) & 1u;
    const bool edge = unit == 0 || unit == 255;
    const bool up = step.takeBit(change != 0 && !edge);
    const int direction = unit == 0 ? 1 : unit == 255 ? -1 : up ? 1 : -1;
    unit = static_cast<std::uint8_t>(unit + static_cast<int>(change) * direction);
}

} // namespace

bool fillSpool(CompressedSpool& spool, File& data, std::uint64_t size, const std::string& dataPath,
               const std::string& carrierPath, Services& ui)
{
    switch (spool.fill(data, size, folderOf(carrierPath))) {
    case CompressedSpool::Fill::Done:
        return true;
    case CompressedSpool::Fill::ReadFailed:
        readFailed(ui, dataPath);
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
    return static_cast<std::int64_t>(8 * (kPrefixBytes + sealedBodyLength(static_cast<std::uint64_t>(compressed))));
}

int encryptToFile(JobState& state, Services& ui, std::string targetPath, std::string dataPath, std::string password)
{
    StringWiper wipeTarget(targetPath), wipeData(dataPath), wipePassword(password);
    WaitCursor wait(ui);

    File data;
    if (!openData(dataPath, state.originalSize, msg::kEncryptSourceOpenFailed, ui, data))
        return 0;
    ReplacementFile out;
    if (!out.create(targetPath)) {
        showFileMessage(ui, msg::kVefCreateFailed, FileAction::Create, targetPath, errno);
        return 0;
    }
    FrameKeys keys;
    if (!makeKeys(password, keys, ui))
        return 0;
    Sealer sealer(keys.stream);
    Head head;
    head.dataSize = static_cast<std::uint64_t>(state.originalSize);
    head.name = state.dataFileName;

    std::uint8_t start[kVefHeaderBytes + kPrefixBytes];
    std::memcpy(start, kHeadAssociatedData.data(), kVefHeaderBytes);
    writePrefix(keys, sealer, head, start + kVefHeaderBytes);
    if (!out.file().writeAll(start, sizeof start)) {
        writeFailed(ui, targetPath);
        return 0;
    }

    RecordCompressor compressor(data, head.dataSize);
    SecureBuffer plain(kRecordPlainBytes);
    SecureBuffer sealed(kRecordSealedBytes);
    for (bool last = false; !last;) {
        ui.pumpMessages();
        const std::int64_t length = compressor.next(plain.data(), last);
        if (length < 0) {
            if (compressor.readFailed())
                readFailed(ui, dataPath);
            else
                showMessage(ui, msg::kDataFileChanged);
            return 0;
        }
        sealer.sealRecord(plain.data(), static_cast<std::size_t>(length), last, sealed.data());
        if (!out.file().writeAll(sealed.data(), static_cast<std::size_t>(length) + kRecordOverhead)) {
            writeFailed(ui, targetPath);
            return 0;
        }
        ui.setProgress(percentOf(compressor.consumed(), head.dataSize), compressor.consumed());
    }
    return commitVef(out, ui) ? 1 : 0;
}

namespace {

// Where the frame goes: a copy of the carrier that takes its place once complete, or the
// carrier itself when it has several names.
struct SampleTarget {
    UnitCopier& copier;
    const std::string& path; // named when writing fails
    std::int64_t carrierSize;
};

// Places the prefix and the body at their places in one pass over the carrier. False after
// a reported failure, or without a message when the user asked to stop.
bool placeFrame(const std::uint8_t* prefix, const FrameKeys& keys, const Key& prefixKey, Sealer& sealer,
                CompressedSpool& spool, std::uint64_t units, std::uint64_t dataSize, SampleTarget target,
                const std::string& carrierPath, Services& ui)
{
    const std::uint64_t bodyLength = sealedBodyLength(spool.length());
    // The prefix's and the body's places both ascend; merged, they make one pass.
    constexpr std::uint64_t kPrefixBits = 8 * kPrefixBytes;
    SpreadPlaces prefixPlaces(prefixKey, kPrefixBits, units);
    BodyPlaces bodyPlaces(prefixKey, keys.bodyPlaces, units, bodyLength * 8);
    BodyBytes body(sealer, spool);
    KeyedRandom step(keys.step);
    UnitCopier& copier = target.copier;

    const auto place = [&](std::uint64_t unit, bool bit) {
        std::uint8_t* byte = copier.at(unit);
        if (byte == nullptr)
            return false;
        matchBit(*byte, bit, step);
        return true;
    };
    std::uint64_t prefixBit = 0;
    std::uint64_t nextPrefix = prefixPlaces.next();
    // Places the prefix's bits whose units lie below `limit`.
    const auto prefixBelow = [&](std::uint64_t limit) {
        while (nextPrefix < limit) {
            if (!place(nextPrefix, frameBit(prefix, prefixBit++)))
                return false;
            nextPrefix = prefixPlaces.done() ? units : prefixPlaces.next();
        }
        return true;
    };
    bool placed = true;
    for (std::uint64_t k = 0; k < bodyLength && placed; ++k) {
        std::uint8_t byte = 0;
        if (!body.next(byte)) {
            showFileMessage(ui, msg::kTempFileOpenFailed, FileAction::Create, carrierPath, errno);
            return false;
        }
        // A record is done: a good moment to keep the window alive.
        if (k % kRecordSealedBytes == 0) {
            ui.pumpMessages();
            if (ui.stopRequested())
                return false;
            ui.setProgress(static_cast<int>(100 * copier.fractionDone(target.carrierSize)), dataSize);
        }
        for (unsigned bit = 0; bit < 8 && placed; ++bit) {
            const std::uint64_t unit = bodyPlaces.next();
            placed = prefixBelow(unit) && place(unit, (byte >> bit) & 1u);
        }
    }
    placed = placed && prefixBelow(units) && copier.finish();
    if (!placed) {
        if (copier.readFailed())
            readFailed(ui, carrierPath);
        else
            writeFailed(ui, target.path);
        return false;
    }
    ui.setProgress(100, dataSize);
    return true;
}

} // namespace

int hideInSamples(JobState& state, Services& ui, const SampleUnits& layout, std::string targetPath,
                  std::string dataPath, std::string password)
{
    StringWiper wipeTarget(targetPath), wipeData(dataPath), wipePassword(password);
    WaitCursor wait(ui);

    File data;
    if (!openData(dataPath, state.originalSize, msg::kDataOpenFailed, ui, data))
        return 0;
    const auto dataSize = static_cast<std::uint64_t>(state.originalSize);
    CompressedSpool spool;
    if (!fillSpool(spool, data, dataSize, dataPath, targetPath, ui))
        return 0;
    const std::uint64_t bodyLength = sealedBodyLength(spool.length());
    const std::uint64_t units = layout.units();
    if (8 * (kPrefixBytes + bodyLength) > units) {
        showMessage(ui, msg::kCarrierTooSmall);
        return 0;
    }

    File carrier;
    struct stat status {};
    if (!openCarrier(targetPath, msg::kCarrierReadOpenFailed, ui, carrier, status))
        return 0;
    // A carrier with several names is changed where it is, which keeps them all.
    const bool inPlace = hasSeveralNames(status);
    ReplacementFile temp;
    if (inPlace) {
        carrier = File::openForReadWrite(targetPath);
        if (!carrier.isOpen()) {
            showMessage(ui, msg::kCarrierWriteOpenFailed);
            return 0;
        }
    } else if (!temp.create(targetPath)) {
        showFileMessage(ui, msg::kTempFileOpenFailed, FileAction::Create, targetPath, errno);
        return 0;
    }

    FrameKeys keys;
    if (!makeKeys(password, keys, ui))
        return 0;
    Key prefixKey;
    prefixPlacesKey(password, prefixKey);
    Sealer sealer(keys.stream);
    Head head;
    head.dataSize = dataSize;
    head.bodyLength = bodyLength;
    head.name = state.dataFileName;
    std::uint8_t prefix[kPrefixBytes];
    writePrefix(keys, sealer, head, prefix);

    bool placed = false;
    if (inPlace) {
        // From the first changed byte on, a stop would leave half a frame.
        UnstoppableServices unstoppable(ui);
        UnitCopier copier(carrier, carrier, layout);
        placed = placeFrame(prefix, keys, prefixKey, sealer, spool, units, dataSize,
                            SampleTarget{copier, targetPath, status.st_size}, targetPath, unstoppable);
        if (placed && (!carrier.sync() || !carrier.close())) {
            writeFailed(ui, targetPath);
            placed = false;
        }
    } else {
        UnitCopier copier(carrier, temp.file(), layout);
        placed = placeFrame(prefix, keys, prefixKey, sealer, spool, units, dataSize,
                            SampleTarget{copier, temp.path(), status.st_size}, targetPath, ui) &&
                 replaceCarrier(temp, status, targetPath, ui);
    }
    secureZero(prefix, sizeof prefix);
    return placed ? 1 : 0;
}

} // namespace velmoran::format2
