#include "CarrierReplacement.h"
#include "FileSystem.h"
#include "Format2Frame.h"
#include "Format2Groups.h"
#include "Format2JobSupport.h"
#include "Format2Jobs.h"
#include "Format2Places.h"
#include "Format2Spool.h"
#include "Format2Stream.h"
#include "Format2UnitSpool.h"
#include "Format2Units.h"
#include "Format2Usable.h"
#include "MessageIds.h"
#include "Messages.h"
#include "Paths.h"
#include "Progress.h"
#include "SampleStream.h"
#include "SecureMemory.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace velmoran::format2 {
namespace {

constexpr std::uint64_t kPrefixBits = 8 * kPrefixBytes;
// Body places drawn ahead of the pass at a time.
constexpr std::size_t kPlaceBatch = 4096;
// Units gone through between two looks at the user interface.
constexpr std::uint64_t kUnitsPerReport = std::uint64_t{1} << 20;

void reportUnusable(Services& ui, const std::string& path, const std::string& why)
{
    ui.showMessage(msg::kCarrierUnusable, formatMessage(msg::kCarrierUnusable, path, why), kJobMessage);
}

// The sealed body, byte by byte: records are compressed and sealed one at a time into a
// buffer.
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

// The step key's bits, read as little-endian 64-bit numbers, least significant bit first;
// a bit is used up only when it is taken.
struct StepBits {
    KeyedRandom& stream;
    std::uint64_t bits = 0;
    unsigned left = 0;

    // The next bit when `take` is set; the stream stays where it was when not. Without a
    // branch on `take`, which is as often set as not.
    bool take(bool taken)
    {
        if (left == 0) {
            bits = stream.next64();
            left = 64;
        }
        const bool bit = bits & 1u;
        bits >>= static_cast<unsigned>(taken);
        left -= static_cast<unsigned>(taken);
        return bit;
    }
};

// Sets a usable unit's lowest bit by adding or subtracting 1, never leaving 1 to 254: up
// from 1, down from 254, else as the step key says. A step bit is taken only where the
// unit changes and may go either way. Written as arithmetic without branches: whether a
// unit changes, and which way, is a coin toss that no branch predictor could learn.
void matchBit(std::uint8_t& unit, bool bit, StepBits& step)
{
    const unsigned value = unit;
    const unsigned change = (value ^ static_cast<unsigned>(bit)) & 1u;
    const unsigned atOne = static_cast<unsigned>(value == 1);
    const unsigned atTop = static_cast<unsigned>(value == 254);
    const unsigned keyed = static_cast<unsigned>(step.take((change & ~(atOne | atTop)) != 0));
    const unsigned up = (keyed | atOne) & ~atTop & 1u;
    // +1 when up, -1 when not, 0 without a change.
    unit = static_cast<std::uint8_t>(value + change * (2 * up) - change);
}

// The units that the frame changes, found by a reading of the carrier as it was that
// runs ahead of the writing pass: for each group of the body, the unit that makes it say
// the body's next k bits, when it does not say them already; and the unit of each prefix
// place. Both come as indices of the carrier's units, each series ascending. The writing
// pass asks for them in order, so this reading has gone past each unit before the writing
// pass reaches it, and holds no more than one stretch of units' findings.
class FrameUnits {
public:
    FrameUnits(std::unique_ptr<UnitSource> units, const PrefixPlaces& prefix, const Key& bodyKey, std::uint64_t usable,
               BodyBytes& body, std::uint64_t bodyLength)
        : units_(std::move(units)), scanner_(prefix, bodyKey, usable, 8 * bodyLength), body_(body),
          bytesLeft_(bodyLength)
    {
        changes_.reserve(kStretchUnits);
        prefix_.reserve(kPrefixBits);
    }
    ~FrameUnits()
    {
        secureZero(changes_.data(), changes_.capacity() * sizeof(std::uint64_t));
        secureZero(prefix_.data(), prefix_.capacity() * sizeof(std::uint64_t));
        secureZero(&reservoir_, sizeof reservoir_);
    }
    FrameUnits(const FrameUnits&) = delete;
    FrameUnits& operator=(const FrameUnits&) = delete;

    // The next unit to change and how: `prefixBit` is the prefix bit's index for a prefix
    // place, or kNoPrefixBit for a group's change (to the other lowest bit). False when
    // there are no more, or after a failure.
    bool next(std::uint64_t& unit, std::uint64_t& prefixBit)
    {
        for (;;) {
            const bool change = changeAt_ < changes_.size();
            const bool place = prefixAt_ < prefix_.size();
            // A group's change is known once the group was read whole, after every prefix
            // place below it: a change may be taken whenever there is one, a prefix place
            // only when no group still being read could change a unit below it.
            if (place && (change ? prefix_[prefixAt_] < changes_[changeAt_] : scanner_.groupsRead())) {
                unit = prefix_[prefixAt_++];
                prefixBit = prefixTaken_++;
                return true;
            }
            if (change) {
                unit = changes_[changeAt_++];
                prefixBit = kNoPrefixBit;
                return true;
            }
            if (!readMore())
                return false;
        }
    }
    // Every group was read and every prefix place found.
    bool done() const { return scanner_.done(); }
    bool spoolFailed() const { return spoolFailed_; }
    // Why the carrier could not be read; empty while it could.
    std::string readError() const { return units_->error(); }

    // The scanner's events.
    void group(std::uint32_t says, const GroupUnits& units)
    {
        const std::uint32_t change = says ^ wanted(scanner_.shape().bits);
        if (change != 0)
            changes_.push_back(units.at(change));
    }
    void prefix(std::uint64_t unit) { prefix_.push_back(unit); }

    static constexpr std::uint64_t kNoPrefixBit = ~std::uint64_t{0};

private:
    // Reads the next stretch of units, after dropping what was taken; false when there
    // is no more to read.
    bool readMore()
    {
        changes_.erase(changes_.begin(), changes_.begin() + static_cast<std::ptrdiff_t>(changeAt_));
        prefix_.erase(prefix_.begin(), prefix_.begin() + static_cast<std::ptrdiff_t>(prefixAt_));
        changeAt_ = prefixAt_ = 0;
        if (scanner_.done() || spoolFailed_)
            return false;
        if (left_ == 0 && !units_->next(batch_, left_))
            return false;
        const std::size_t count = std::min(left_, kStretchUnits);
        scanner_.pass(batch_, count, *this);
        batch_ += count;
        left_ -= count;
        return true;
    }

    // The body's next k bits, least significant first; past its end, zeros.
    std::uint32_t wanted(unsigned k)
    {
        while (held_ < k && bytesLeft_ > 0) {
            std::uint8_t byte = 0;
            if (!body_.next(byte))
                spoolFailed_ = true;
            reservoir_ |= static_cast<std::uint64_t>(byte) << held_;
            held_ += 8;
            --bytesLeft_;
        }
        const auto bits = static_cast<std::uint32_t>(reservoir_ & ((std::uint64_t{1} << k) - 1));
        reservoir_ >>= k;
        held_ = held_ > k ? held_ - k : 0;
        return bits;
    }

    std::unique_ptr<UnitSource> units_;
    GroupScanner scanner_;
    BodyBytes& body_;
    std::uint64_t bytesLeft_;
    std::uint64_t reservoir_ = 0;
    unsigned held_ = 0;
    bool spoolFailed_ = false;
    const std::uint8_t* batch_ = nullptr;
    std::size_t left_ = 0;
    std::vector<std::uint64_t> changes_;
    std::size_t changeAt_ = 0;
    std::vector<std::uint64_t> prefix_;
    std::size_t prefixAt_ = 0;
    std::uint64_t prefixTaken_ = 0;
};

// The frame's changes applied as the carrier's units go by, a batch after another: the
// units come from FrameUnits a batch ahead, with the lowest bit each must get, and are
// changed in a tight loop of their own.
class FramePlaces {
public:
    FramePlaces(const std::uint8_t* prefix, const FrameKeys& keys, FrameUnits& units)
        : prefix_(prefix), units_(units), step_(keys.step), places_(kPlaceBatch + 1), bits_(kPlaceBatch)
    {
        draw();
    }
    ~FramePlaces() { secureZero(places_.data(), places_.size() * sizeof places_[0]); }
    FramePlaces(const FramePlaces&) = delete;
    FramePlaces& operator=(const FramePlaces&) = delete;

    // The next unit to change; kNoPlace when there is none.
    std::uint64_t want() const { return places_[at_]; }

    // Changes the frame's units among the next `count` units of the carrier.
    void pass(std::uint8_t* units, std::size_t count)
    {
        const std::uint64_t end = passed_ + count;
        StepBits step{step_, stepBits_, stepLeft_};
        while (places_[at_] < end) {
            std::uint8_t& unit = units[places_[at_] - passed_];
            const unsigned wanted = bits_[at_];
            matchBit(unit, ((wanted & 1u) | ((wanted >> 1) & ~unit & 1u)) != 0, step);
            if (++at_ == filled_)
                draw();
        }
        stepBits_ = step.bits;
        stepLeft_ = step.left;
        passed_ = end;
    }

private:
    // Where a unit must go: a prefix bit as it is, and a group's change to the other lowest
    // bit.
    static constexpr std::uint8_t kFlip = 2;

    void draw()
    {
        filled_ = 0;
        std::uint64_t unit = 0, prefixBit = 0;
        while (filled_ < kPlaceBatch && units_.next(unit, prefixBit)) {
            places_[filled_] = unit;
            bits_[filled_++] =
                prefixBit == FrameUnits::kNoPrefixBit ? kFlip : static_cast<std::uint8_t>(frameBit(prefix_, prefixBit));
        }
        places_[filled_] = kNoPlace;
        at_ = 0;
    }

    const std::uint8_t* prefix_;
    FrameUnits& units_;
    KeyedRandom step_;
    std::uint64_t stepBits_ = 0;
    unsigned stepLeft_ = 0;
    std::vector<std::uint64_t> places_;
    SecureBuffer bits_;
    std::size_t filled_ = 0;
    std::size_t at_ = 0;
    std::uint64_t passed_ = 0; // units gone by
};

// The look at the user interface during a pass: progress as the share of the units gone
// through, a repaint, and whether the user asked to stop.
class PassReport {
public:
    PassReport(Services& ui, std::uint64_t units, std::int64_t carrierBytes)
        : ui_(ui), units_(units), carrierBytes_(static_cast<std::uint64_t>(carrierBytes))
    {
    }
    // After `count` more units; false when the user asked to stop.
    bool advance(std::uint64_t count)
    {
        done_ += count;
        sinceLast_ += count;
        if (sinceLast_ < kUnitsPerReport)
            return true;
        sinceLast_ = 0;
        ui_.pumpMessages();
        if (ui_.stopRequested())
            return false;
        const std::uint64_t bytes =
            done_ >= units_ ? carrierBytes_
                            : static_cast<std::uint64_t>(static_cast<long double>(carrierBytes_) * done_ / units_);
        ui_.setProgress(percentOf(bytes, carrierBytes_), bytes);
        return true;
    }
    void finished() { ui_.setProgress(100, carrierBytes_); }

private:
    Services& ui_;
    std::uint64_t units_;
    std::uint64_t carrierBytes_;
    std::uint64_t done_ = 0;
    std::uint64_t sinceLast_ = 0;
};

// What a hide in samples has settled before its pass: the carrier, the compressed data
// and the carrier's units.
struct SampleHide {
    Services& ui;
    const std::string& targetPath;
    const std::string& password;
    const std::string& dataFileName;
    std::uint64_t dataSize;
    CompressedSpool& spool;
    CarrierKind kind;
    const SampleUnits* layout;
    UnitSpool* keptUnits; // a decoded carrier's units, kept while they were counted
    UnitCount units;
    struct stat status;
};

// The frame's keys, its prefix and its places, made once the carrier is ready to take it.
class Frame {
public:
    // Derives the keys (reporting a failure), seals the first record and opens the pass
    // that reads the body's groups ahead of the writing one.
    bool make(const SampleHide& hide)
    {
        if (!makeKeys(hide.password, keys_, hide.ui))
            return false;
        std::string why;
        auto ahead = hide.keptUnits != nullptr ? hide.keptUnits->open()
                                               : openUnits(hide.targetPath, hide.kind, hide.layout, why);
        if (!ahead) {
            reportUnusable(hide.ui, hide.targetPath, why);
            return false;
        }
        Key prefixKey;
        prefixPlacesKey(hide.password, prefixKey);
        prefixPlaces_.emplace(prefixKey, hide.units.usable);
        sealer_.emplace(keys_.stream);
        Head head;
        head.dataSize = hide.dataSize;
        head.bodyLength = sealedBodyLength(hide.spool.length());
        head.name = hide.dataFileName;
        writePrefix(keys_, *sealer_, head, prefix_);
        body_.emplace(*sealer_, hide.spool);
        frameUnits_.emplace(std::move(ahead), *prefixPlaces_, keys_.bodyPlaces, hide.units.usable, *body_,
                            head.bodyLength);
        places_.emplace(prefix_, keys_, *frameUnits_);
        return true;
    }
    ~Frame() { secureZero(prefix_, sizeof prefix_); }

    FramePlaces& places() { return *places_; }

    // After the pass: false, reported, when not every bit found its place.
    bool complete(const SampleHide& hide)
    {
        if (frameUnits_->spoolFailed()) {
            showFileMessage(hide.ui, msg::kTempFileOpenFailed, FileAction::Create, hide.targetPath, errno);
            return false;
        }
        if (const std::string why = frameUnits_->readError(); !why.empty()) {
            reportReadFailed(hide.ui, hide.targetPath, why);
            return false;
        }
        // The carrier lost units since they were counted.
        if (!frameUnits_->done() || places_->want() != kNoPlace) {
            showMessage(hide.ui, msg::kCarrierEndsBeforeFrame);
            return false;
        }
        return true;
    }

private:
    FrameKeys keys_;
    std::optional<PrefixPlaces> prefixPlaces_;
    std::optional<Sealer> sealer_;
    std::uint8_t prefix_[kPrefixBytes]{};
    std::optional<BodyBytes> body_;
    std::optional<FrameUnits> frameUnits_;
    std::optional<FramePlaces> places_;
};

// One pass over a carrier file's units into `windows` (a copy, or the carrier itself).
// False after a reported failure, or without a message when the user asked to stop.
bool placeInFile(const SampleHide& hide, Services& ui, Frame& frame, UnitWindows& windows,
                 const std::string& writtenPath)
{
    PassReport report(ui, hide.units.units, hide.status.st_size);
    std::uint8_t* units = nullptr;
    std::size_t count = 0;
    while (frame.places().want() != kNoPlace && windows.next(units, count)) {
        frame.places().pass(units, count);
        if (!report.advance(count))
            return false;
    }
    if (!frame.complete(hide))
        return false;
    if (!windows.finish()) {
        if (windows.readFailed())
            reportReadFailed(ui, hide.targetPath, windows.readError());
        else
            reportWriteFailed(ui, writtenPath);
        return false;
    }
    report.finished();
    return true;
}

// Hides in a picture, wave or voice file: into a copy that takes its place, or in place
// when it has several names.
bool hideInFile(const SampleHide& hide, File& carrier, const SampleUnits& layout, Frame& frame)
{
    Services& ui = hide.ui;
    if (hasSeveralNames(hide.status)) {
        File same = File::openForReadWrite(hide.targetPath);
        if (!same.isOpen()) {
            showMessage(ui, msg::kCarrierWriteOpenFailed);
            return false;
        }
        if (!frame.make(hide))
            return false;
        // From the first changed byte on, a stop would leave half a frame.
        UnstoppableServices unstoppable(ui);
        UnitWindows windows(same, layout, &same);
        if (!placeInFile(hide, unstoppable, frame, windows, hide.targetPath))
            return false;
        if (!same.sync() || !same.close()) {
            reportWriteFailed(ui, hide.targetPath);
            return false;
        }
        return true;
    }
    ReplacementFile temp;
    if (!temp.create(hide.targetPath)) {
        showFileMessage(ui, msg::kTempFileOpenFailed, FileAction::Create, hide.targetPath, errno);
        return false;
    }
    if (!frame.make(hide))
        return false;
    UnitWindows windows(carrier, layout, &temp.file());
    return placeInFile(hide, ui, frame, windows, temp.path()) && replaceCarrier(temp, hide.status, hide.targetPath, ui);
}

// Hands each decoded piece's units to the frame's places.
class PlacingEditor : public LowByteEditor {
public:
    explicit PlacingEditor(FramePlaces& places) : places_(places) {}
    void edit(std::uint8_t* lowBytes, std::size_t count) override
    {
        places_.pass(lowBytes, count);
        units_ += count;
    }
    // Units edited since the last call.
    std::uint64_t takeUnits() { return std::exchange(units_, 0); }

private:
    FramePlaces& places_;
    std::uint64_t units_ = 0;
};

// Hides in a PNG or FLAC file: decoded piece by piece, the units changed, encoded again
// into a new file that takes its place.
bool hideInEncoded(const SampleHide& hide, CarrierKind kind, Frame& frame)
{
    Services& ui = hide.ui;
    ReplacementFile temp;
    Stream out = temp.create(hide.targetPath) ? streamOver(temp.file()) : nullptr;
    if (!out) {
        showFileMessage(ui, msg::kTempFileOpenFailed, FileAction::Create, hide.targetPath, errno);
        return false;
    }
    auto rewriter = newSampleRewriter(kind);
    if (!rewriter || !rewriter->open(hide.targetPath, out.get())) {
        reportUnusable(ui, hide.targetPath, rewriter ? rewriter->error() : std::string("unknown kind"));
        return false;
    }
    if (!frame.make(hide))
        return false;

    PassReport report(ui, hide.units.units, hide.status.st_size);
    PlacingEditor editor(frame.places());
    while (frame.places().want() != kNoPlace && !rewriter->atEnd()) {
        if (!rewriter->rewriteNextLowBytes(editor)) {
            reportUnusable(ui, hide.targetPath, rewriter->error());
            return false;
        }
        if (!report.advance(editor.takeUnits()))
            return false;
    }
    if (!frame.complete(hide))
        return false;
    if (!rewriter->finish()) {
        reportUnusable(ui, hide.targetPath, rewriter->error());
        return false;
    }
    const bool flushed = std::fflush(out.get()) == 0;
    if (std::fclose(out.release()) != 0 || !flushed) {
        reportWriteFailed(ui, temp.path());
        return false;
    }
    report.finished();
    return replaceCarrier(temp, hide.status, hide.targetPath, ui);
}

} // namespace

JobResult hideInSamples(const HideRequest& request, const SampleUnits* layout, Services& ui)
{
    const std::string& targetPath = request.targetPath;
    WaitCursor wait(ui);

    CompressedSpool spool;
    if (!spoolData(request, msg::kDataOpenFailed, ui, spool))
        return JobResult::Failed;
    const auto dataSize = static_cast<std::uint64_t>(request.dataSize);
    File carrier;
    UnitSpool keptUnits;
    SampleHide hide{
        ui, targetPath, request.password, request.dataFileName, dataSize, spool, request.carrierKind, layout, nullptr,
        {}, {}};
    if (!openCarrier(targetPath, msg::kCarrierReadOpenFailed, ui, carrier, hide.status))
        return JobResult::Failed;

    // The places spread over the usable units, which only a pass over the carrier finds;
    // a decoded carrier's units are kept meanwhile for the pass that reads the groups.
    std::string why;
    const auto units = openUnits(targetPath, request.carrierKind, layout, why);
    if (!units) {
        reportUnusable(ui, targetPath, why);
        return JobResult::Failed;
    }
    if (layout != nullptr) {
        if (!countUnits(*units, hide.units)) {
            reportUnusable(ui, targetPath, units->error());
            return JobResult::Failed;
        }
    } else {
        switch (keptUnits.fill(*units, hide.units, folderOf(targetPath))) {
        case UnitSpool::Fill::Done:
            hide.keptUnits = &keptUnits;
            break;
        case UnitSpool::Fill::ReadFailed:
            reportUnusable(ui, targetPath, units->error());
            return JobResult::Failed;
        case UnitSpool::Fill::SpoolFailed:
            showFileMessage(ui, msg::kTempFileOpenFailed, FileAction::Create, folderOf(targetPath), errno);
            return JobResult::Failed;
        }
    }
    if (8 * (kPrefixBytes + sealedBodyLength(spool.length())) > hide.units.usable) {
        showMessage(ui, msg::kCarrierTooSmall);
        return JobResult::Failed;
    }
    Frame frame;
    const bool hidden =
        layout != nullptr ? hideInFile(hide, carrier, *layout, frame) : hideInEncoded(hide, request.carrierKind, frame);
    return hidden ? JobResult::Done : JobResult::Failed;
}

} // namespace velmoran::format2
