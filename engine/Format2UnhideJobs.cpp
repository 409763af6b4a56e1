/*
 * Reads and restores a format 2 frame from a ".vef" file, a text carrier or a sample carrier whose
 * units carry the bits. readHead locates the prefix with a places key made from the password. It
 * derives the master key from the password and the prefix, opens the first record, and stores both
 * keys, the recorded name and the data size in the JobState. restoreInto later repeats that prefix
 * read from the stored keys and checks that the head still matches. It then wraps the body's
 * location in a SealedSource (VefBody, TextBody or SampleBody) and passes it to restoreBody;
 * restore sends the output to a ReplacementFile.
 */
#include "Format2Jobs.h"

#include "FileSystem.h"
#include "Format2Groups.h"
#include "Format2JobSupport.h"
#include "Format2Places.h"
#include "Format2Stream.h"
#include "Format2Units.h"
#include "Format2Usable.h"
#include "FrameReader.h"
#include "HeaderReader.h"
#include "MessageIds.h"
#include "Messages.h"
#include "Progress.h"
#include "ReplacementFile.h"
#include "TextLines.h"

#include <cerrno>
#include <unistd.h>

#include <cstring>
#include <limits>
#include <memory>

namespace velmoran::format2 {
namespace {

// In a sample carrier each prefix bit is the low bit of one usable unit.
constexpr std::uint64_t kPrefixBits = 8 * kPrefixBytes;

// The prefix's bits read from their places, for a UsableCursor: its few places make one
// batch.
class PrefixBits {
public:
    // Draws kPrefixBits places over the `usable` units from the places key; the k-th draw holds
    // bit k, so bit order follows draw order, not unit order. The prefix is zeroed first because
    // found bits are ORed in.
    PrefixBits(const Key& placesKey, std::uint64_t usable, std::uint8_t* prefix) : prefix_(prefix), places_(kPrefixBits)
    {
        std::memset(prefix, 0, kPrefixBytes);
        SpreadPlaces draw(placesKey, kPrefixBits, usable);
        for (std::uint64_t k = 0; k < kPrefixBits; ++k)
            places_.wanted()[k] = draw.next();
        places_.start(kPrefixBits);
    }
    PlaceBatch<const std::uint8_t>& batch() { return places_.batch(); }
    // Collects the bits found so far and restarts the place buffer with no new wanted places,
    // since all kPrefixBits places were requested in the constructor.
    void refill()
    {
        handleFound();
        places_.start(0);
    }
    void handleFound()
    {
        places_.takeFound([&](std::size_t bit, const std::uint8_t& unit) {
            // Bit k goes to byte k/8 at position k%8, least significant first; for example, bit 13
            // sets bit 5 of prefix byte 1 from the unit's low bit.
            prefix_[bit / 8] = static_cast<std::uint8_t>(prefix_[bit / 8] | ((unit & 1u) << (bit % 8)));
            ++found_;
        });
    }
    bool complete() const { return found_ == kPrefixBits; }

private:
    std::uint8_t* prefix_;
    PlaceBuffer<const std::uint8_t> places_;
    std::uint64_t found_ = 0;
};

// Reads the salt, the stream header and the sealed first record, wherever the container
// keeps them. For a ".vef" the version tag must be 2.0; `source` is then positioned at
// the body. A sample carrier takes two passes: one to count its usable units, over which
// the places spread, and one to read the prefix's bits from its places. False when the
// container is too short or not of format 2.
class PrefixReader {
public:
    PrefixReader(JobState& state, const SampleUnits* layout) : state_(state), layout_(layout) {}

    bool open() { return (file_ = File::openForReading(state_.carrierPath)).isOpen(); }

    // `placesKey` is the prefix's places key, for sample carriers.
    bool read(const Key& placesKey, std::uint8_t* prefix)
    {
        // The first kVefHeaderBytes of the file must match kHeadAssociatedData byte for byte, and
        // the prefix follows them directly.
        if (state_.carrierKind == CarrierKind::EncryptedFile) {
            std::uint8_t header[kVefHeaderBytes];
            return file_.readAt(header, kVefHeaderBytes, 0) == static_cast<std::int64_t>(kVefHeaderBytes) &&
                   std::memcmp(header, kHeadAssociatedData.data(), kVefHeaderBytes) == 0 &&
                   file_.readAt(prefix, kPrefixBytes, kVefHeaderBytes) == static_cast<std::int64_t>(kPrefixBytes);
        }
        // The LineReader and TextSource stay owned by the reader, so restoreInto continues from
        // the same TextSource straight into the body after the prefix.
        if (state_.carrierKind == CarrierKind::Text) {
            lines_ = std::make_unique<LineReader>(file_);
            text_ = std::make_unique<TextSource>(*lines_);
            return text_->take(prefix, kPrefixBytes);
        }
        // The carrier needs room for the prefix bits plus one record's overhead in bits; this
        // bound also keeps openHead's `usable / 8 - kPrefixBytes` from wrapping.
        UnitCount count;
        if (!countUnits(state_.carrierPath, state_.carrierKind, layout_, count) ||
            count.usable < kPrefixBits + 8 * kRecordOverhead)
            return false;
        // Kept for openHead's length check and for SampleBody, which spreads its places over the
        // same count.
        usable_ = count.usable;
        const auto units = openUnits();
        if (!units)
            return false;
        PrefixBits bits(placesKey, usable_, prefix);
        UsableCursor cursor;
        const std::uint8_t* batch = nullptr;
        std::size_t length = 0;
        // Batches are read only until every bit is found; running out of units first makes read()
        // return false.
        while (!bits.complete() && units->next(batch, length))
            cursor.pass(batch, length, bits);
        return bits.complete();
    }

    // A new pass over the sample carrier's units.
    std::unique_ptr<UnitSource> openUnits() const
    {
        // The error text is dropped; a null result means the caller fails.
        std::string ignored;
        return format2::openUnits(state_.carrierPath, state_.carrierKind, layout_, ignored);
    }

    File& file() { return file_; }
    TextSource* text() { return text_.get(); }
    // The sample carrier's usable units, once read() counted them.
    std::uint64_t usable() const { return usable_; }

private:
    JobState& state_;
    const SampleUnits* layout_;
    File file_;
    std::unique_ptr<LineReader> lines_;
    std::unique_ptr<TextSource> text_;
    std::uint64_t usable_ = 0;
};

// Opens the stream header and the first record with the master key; checks that the
// frame's stated length fits its container.
bool openHead(const JobState& state, std::uint64_t usable, const Key& master, const std::uint8_t* prefix,
              Opener& opener, Head& head)
{
    // The stream key is a subkey of the master key. The prefix is laid out as salt, then stream
    // header, then sealed head.
    Key streamKey;
    deriveSubkey(master, kStreamKeyId, streamKey);
    if (!opener.start(streamKey, prefix + kSaltBytes) ||
        !opener.openHead(prefix + kSaltBytes + kStreamHeaderBytes, head))
        return false;
    // dataSize must fit int64_t, because readHead stores it in the signed originalSize.
    if (head.dataSize > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return false;
    // A ".vef" keeps its body from after the prefix to the file's end, so its head must state a
    // body length of 0.
    if (state.carrierKind == CarrierKind::EncryptedFile)
        return head.bodyLength == 0;
    // Any other carrier needs at least one sealed record, which is at least kRecordOverhead bytes.
    if (head.bodyLength < kRecordOverhead)
        return false;
    if (state.carrierKind == CarrierKind::Text)
        return true;
    // Each body byte takes 8 usable units, and the prefix has already taken kPrefixBytes bytes'
    // worth; for example, 80000 usable units leave 10000 - kPrefixBytes bytes for the body.
    return head.bodyLength <= usable / 8 - kPrefixBytes;
}

class VefBody : public SealedSource {
public:
    // If the size cannot be read, end_ is 0 and remaining() reports nothing left.
    VefBody(File& file) : file_(file)
    {
        const std::int64_t size = file.size();
        end_ = size < 0 ? 0 : static_cast<std::uint64_t>(size);
    }
    bool take(std::uint8_t* out, std::size_t count) override
    {
        // failed_ marks only a read error; a short read returns false without it, which means the
        // file's end was met.
        const std::int64_t got = file_.readAt(out, count, static_cast<std::int64_t>(position_));
        failed_ = got < 0;
        if (got != static_cast<std::int64_t>(count))
            return false;
        position_ += count;
        return true;
    }
    std::uint64_t remaining() const override { return end_ > position_ ? end_ - position_ : 0; }
    bool failed() const override { return failed_; }

private:
    File& file_;
    // The body starts right after the ".vef" header and the prefix.
    std::uint64_t position_ = kVefHeaderBytes + kPrefixBytes;
    std::uint64_t end_ = 0;
    bool failed_ = false;
};

class TextBody : public SealedSource {
public:
    TextBody(TextSource& source, std::uint64_t length) : source_(source), left_(length) {}
    bool take(std::uint8_t* out, std::size_t count) override
    {
        // The count is checked against the stated body length first, so a take past it fails
        // without reading any line.
        if (count > left_ || !source_.take(out, count))
            return false;
        left_ -= count;
        return true;
    }
    std::uint64_t remaining() const override { return left_; }
    bool failed() const override { return source_.failed(); }

private:
    TextSource& source_;
    std::uint64_t left_;
};

// The body read from its groups as the carrier's units go by: each group says its k bits,
// which wait as bytes in a buffer until they are taken.
class SampleBody : public SealedSource {
public:
    // Bytes that may wait: what a take may leave, and what one batch of units says.
    static constexpr std::size_t kWaitingBytes = kRecordSealedBytes + kUnitWindowBytes / 8 + 1;

    // `length` is the body length in bytes; the scanner is given it as 8 * length bits.
    SampleBody(std::unique_ptr<UnitSource> units, const Key& prefixKey, const Key& bodyKey, std::uint64_t usable,
               std::uint64_t length)
        : units_(std::move(units)), prefix_(prefixKey, usable), scanner_(prefix_, bodyKey, usable, 8 * length),
          waiting_(kWaitingBytes), left_(length), unread_(length)
    {
    }
    // The reservoir can still hold body bits when the source is dropped, so it is wiped.
    ~SampleBody() override { secureZero(&reservoir_, sizeof reservoir_); }
    SampleBody(const SampleBody&) = delete;
    SampleBody& operator=(const SampleBody&) = delete;

    bool take(std::uint8_t* out, std::size_t count) override
    {
        if (count > left_)
            return false;
        // Batches are scanned until enough bytes wait; each pass reports what it meets through
        // group() and prefix().
        while (ready_ < count) {
            const std::uint8_t* batch = nullptr;
            std::size_t length = 0;
            if (!units_->next(batch, length)) {
                // Running out of units before the bytes are there counts as a read failure only
                // when the unit source itself failed.
                failed_ = units_->failed();
                return false;
            }
            scanner_.pass(batch, length, *this);
        }
        std::memcpy(out, waiting_.data(), count);
        // Untaken bytes move to the front, so waiting_ stays within kWaitingBytes.
        std::memmove(waiting_.data(), waiting_.data() + count, ready_ - count);
        ready_ -= count;
        left_ -= count;
        return true;
    }
    std::uint64_t remaining() const override { return left_; }
    bool failed() const override { return failed_; }

    // The scanner's events: a group's k bits, least significant first, kept up to the
    // body's end; the prefix was read before.
    void group(std::uint32_t bits, const GroupUnits&)
    {
        const unsigned k = scanner_.shape().bits;
        // New bits go above those already held. For example, with 4 bits held and k = 3, the
        // group's bits become reservoir bits 4 to 6, and once 8 are held the low byte is queued.
        reservoir_ |= static_cast<std::uint64_t>(bits) << held_;
        held_ += k;
        // unread_ stops bytes past the body's end from being queued; any bits beyond it stay in
        // the reservoir.
        while (held_ >= 8 && unread_ > 0) {
            waiting_[ready_++] = static_cast<std::uint8_t>(reservoir_);
            reservoir_ >>= 8;
            held_ -= 8;
            --unread_;
        }
    }
    // Prefix places carry no body bits, so they are ignored here.
    void prefix(std::uint64_t) {}

private:
    std::unique_ptr<UnitSource> units_;
    PrefixPlaces prefix_;
    GroupScanner scanner_;
    SecureBuffer waiting_;
    std::size_t ready_ = 0;
    std::uint64_t left_;   // bytes not yet taken
    std::uint64_t unread_; // bytes not yet read from the groups
    std::uint64_t reservoir_ = 0;
    unsigned held_ = 0;
    bool failed_ = false;
};

} // namespace

HeadOutcome readHead(JobState& state, const std::string& password, const SampleUnits* layout)
{
    // Without a ready crypto library the outcome is reported as NoMemory.
    if (!cryptoReady())
        return HeadOutcome::NoMemory;
    PrefixReader reader(state, layout);
    if (!reader.open())
        return HeadOutcome::OpenFailed;
    Key placesKey;
    // The places key comes from the password alone, because the salt is part of the prefix it
    // locates.
    prefixPlacesKey(password, placesKey);
    std::uint8_t prefix[kPrefixBytes];
    if (!reader.read(placesKey, prefix))
        return HeadOutcome::Refused;
    Key master;
    // The master key takes its salt from the prefix just read; if derivation fails, the result is
    // reported as NoMemory.
    if (!deriveMasterKey(password, prefix, master))
        return HeadOutcome::NoMemory;
    Opener opener;
    Head head;
    if (!openHead(state, reader.usable(), master, prefix, opener, head))
        return HeadOutcome::Refused;
    // The state changes only after the head opened. Both keys are kept so restoreInto can read the
    // frame again without the password.
    state.frameFormat = 2;
    state.frameKey = master.bytes;
    state.framePlacesKey = placesKey.bytes;
    wipeString(state.dataPath);
    // The old path is wiped before the recorded name, passed through safeRecordedName, becomes the
    // output path.
    state.dataPath = safeRecordedName(head.name);
    state.originalSize = static_cast<std::int64_t>(head.dataSize);
    return HeadOutcome::Done;
}

JobResult restoreInto(JobState& state, Services& ui, const SampleUnits* layout, File& out)
{
    // A new reader reads the prefix again, because the carrier is reopened from its path.
    PrefixReader reader(state, layout);
    if (!reader.open()) {
        showMessage(ui,
                    state.carrierKind == CarrierKind::EncryptedFile ? msg::kVefOpenFailed : msg::kCarrierOpenFailed);
        return JobResult::Failed;
    }
    Key master, placesKey;
    master.bytes = state.frameKey;
    placesKey.bytes = state.framePlacesKey;
    std::uint8_t prefix[kPrefixBytes];
    Opener opener;
    Head head;
    // The first record was opened before; the carrier changed since if it no longer opens.
    if (!reader.read(placesKey, prefix) || !openHead(state, reader.usable(), master, prefix, opener, head) ||
        head.dataSize != static_cast<std::uint64_t>(state.originalSize)) {
        showMessage(ui, msg::kWrongPassword);
        return JobResult::Failed;
    }

    std::unique_ptr<SealedSource> body;
    // A ".vef" body reads the file after the prefix. A text body continues the reader's
    // TextSource, bounded by the stated body length. A sample carrier gets a new pass over its
    // units from the first, and SampleBody ignores the prefix places itself.
    if (state.carrierKind == CarrierKind::EncryptedFile) {
        body = std::make_unique<VefBody>(reader.file());
    } else if (state.carrierKind == CarrierKind::Text) {
        body = std::make_unique<TextBody>(*reader.text(), head.bodyLength);
    } else {
        auto units = reader.openUnits();
        if (!units) {
            reportReadFailed(ui, state.carrierPath, lastErrorText());
            return JobResult::Failed;
        }
        Key bodyKey;
        // Body places come from a subkey of the master key, whereas the prefix places come from
        // the password alone.
        deriveSubkey(master, kBodyPlacesKeyId, bodyKey);
        body = std::make_unique<SampleBody>(std::move(units), placesKey, bodyKey, reader.usable(), head.bodyLength);
    }
    // Progress is measured against the data size; returning false on a stop request makes
    // restoreBody return Stopped.
    const auto progress = [&](std::uint64_t done) {
        ui.pumpMessages();
        ui.setProgress(percentOf(done, head.dataSize), done);
        return !ui.stopRequested();
    };
    switch (restoreBody(*body, opener, head.dataSize, out, progress)) {
    case RestoreResult::Done:
        return JobResult::Done;
    // A stop fails the job without a message.
    case RestoreResult::Stopped:
        return JobResult::Failed;
    case RestoreResult::Refused:
        showMessage(ui, msg::kWrongPassword);
        return JobResult::Failed;
    case RestoreResult::ReadFailed:
        ui.showMessage(msg::kReadFailed, formatMessage(msg::kReadFailed, state.carrierPath, lastErrorText()),
                       kJobMessage);
        return JobResult::Failed;
    case RestoreResult::WriteFailed:
        ui.showMessage(msg::kWriteFailed, formatMessage(msg::kWriteFailed, state.dataPath, lastErrorText()),
                       kJobMessage);
        return JobResult::Failed;
    }
    return JobResult::Failed;
}

JobResult restore(JobState& state, Services& ui, const SampleUnits* layout)
{
    WaitCursor wait(ui);
    // The restored data goes to a replacement file; commit() is the last step and is reached only
    // after restoreInto returned Done and finish() succeeded.
    ReplacementFile out;
    if (!out.create(state.dataPath)) {
        showFileMessage(ui, msg::kRestoreOpenFailed, FileAction::Create, state.dataPath, errno);
        return JobResult::Failed;
    }
    if (restoreInto(state, ui, layout, out.file()) != JobResult::Done)
        return JobResult::Failed;
    // A failed finish() is reported as a write failure on the data path.
    if (!out.finish()) {
        ui.showMessage(msg::kWriteFailed, formatMessage(msg::kWriteFailed, state.dataPath, lastErrorText()),
                       kJobMessage);
        return JobResult::Failed;
    }
    if (!out.commit()) {
        showFileMessage(ui, msg::kRestoreOpenFailed, FileAction::Create, state.dataPath, errno);
        return JobResult::Failed;
    }
    return JobResult::Done;
}

} // namespace velmoran::format2
