#include "Format2Jobs.h"

#include "Format2Places.h"
#include "Format2Stream.h"
#include "Format2Units.h"
#include "FrameReader.h"
#include "HeaderReader.h"
#include "Messages.h"
#include "MessageIds.h"
#include "Progress.h"
#include "FileSystem.h"
#include "ReplacementFile.h"
#include "TextLines.h"

#include <cerrno>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <limits>

namespace velmoran::format2 {
namespace {

// Reads the salt, the stream header and the sealed first record, wherever the container
// keeps them. For a ".vef" the version tag must be 2.0; `source` is then positioned at
// the body. False when the container is too short or not of format 2.
class PrefixReader {
public:
    PrefixReader(JobState& state, const SampleUnits* layout) : state_(state), layout_(layout) {}

    bool open() { return (file_ = File::openForReading(state_.carrierPath)).isOpen(); }

    // `placesKey` is the prefix's places key, for sample carriers.
    bool read(const Key& placesKey, std::uint8_t* prefix)
    {
        if (state_.carrierKind == CarrierKind::EncryptedFile) {
            std::uint8_t header[kVefHeaderBytes];
            return file_.readAt(header, kVefHeaderBytes, 0) == static_cast<std::int64_t>(kVefHeaderBytes) &&
                   std::memcmp(header, kHeadAssociatedData.data(), kVefHeaderBytes) == 0 &&
                   file_.readAt(prefix, kPrefixBytes, kVefHeaderBytes) == static_cast<std::int64_t>(kPrefixBytes);
        }
        if (state_.carrierKind == CarrierKind::Text) {
            lines_ = std::make_unique<LineReader>(file_);
            text_ = std::make_unique<TextSource>(*lines_);
            return text_->take(prefix, kPrefixBytes);
        }
        if (layout_ == nullptr || layout_->units() < 8 * kPrefixBytes + 8 * kRecordOverhead)
            return false;
        SpreadPlaces places(placesKey, 8 * kPrefixBytes, layout_->units());
        UnitReader reader(file_, *layout_);
        std::memset(prefix, 0, kPrefixBytes);
        for (std::uint64_t bit = 0; bit < 8 * kPrefixBytes; ++bit) {
            std::uint8_t unit = 0;
            if (!reader.read(places.next(), unit))
                return false;
            prefix[bit / 8] = static_cast<std::uint8_t>(prefix[bit / 8] | ((unit & 1u) << (bit % 8)));
        }
        return true;
    }

    File& file() { return file_; }
    TextSource* text() { return text_.get(); }

private:
    JobState& state_;
    const SampleUnits* layout_;
    File file_;
    std::unique_ptr<LineReader> lines_;
    std::unique_ptr<TextSource> text_;
};

// Opens the stream header and the first record with the master key; checks that the
// frame's stated length fits its container.
bool openHead(const JobState& state, const SampleUnits* layout, const Key& master, const std::uint8_t* prefix,
              Opener& opener, Head& head)
{
    Key streamKey;
    deriveSubkey(master, kStreamKeyId, streamKey);
    if (!opener.start(streamKey, prefix + kSaltBytes) ||
        !opener.openHead(prefix + kSaltBytes + kStreamHeaderBytes, head))
        return false;
    if (head.dataSize > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return false;
    if (state.carrierKind == CarrierKind::EncryptedFile)
        return head.bodyLength == 0;
    if (head.bodyLength < kRecordOverhead)
        return false;
    if (state.carrierKind == CarrierKind::Text)
        return true;
    return layout != nullptr && head.bodyLength <= layout->units() / 8 - kPrefixBytes;
}

class VefBody : public SealedSource {
public:
    VefBody(File& file) : file_(file)
    {
        const std::int64_t size = file.size();
        end_ = size < 0 ? 0 : static_cast<std::uint64_t>(size);
    }
    bool take(std::uint8_t* out, std::size_t count) override
    {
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
    std::uint64_t position_ = kVefHeaderBytes + kPrefixBytes;
    std::uint64_t end_ = 0;
    bool failed_ = false;
};

class TextBody : public SealedSource {
public:
    TextBody(TextSource& source, std::uint64_t length) : source_(source), left_(length) {}
    bool take(std::uint8_t* out, std::size_t count) override
    {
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

class SampleBody : public SealedSource {
public:
    SampleBody(File& file, const SampleUnits& layout, const Key& prefixKey, const Key& bodyKey, std::uint64_t length)
        : reader_(file, layout), places_(prefixKey, bodyKey, layout.units(), 8 * length), left_(length)
    {
    }
    bool take(std::uint8_t* out, std::size_t count) override
    {
        if (count > left_)
            return false;
        for (std::size_t k = 0; k < count; ++k) {
            unsigned byte = 0;
            for (unsigned bit = 0; bit < 8; ++bit) {
                std::uint8_t unit = 0;
                if (!reader_.read(places_.next(), unit)) {
                    failed_ = true;
                    return false;
                }
                byte |= (unit & 1u) << bit;
            }
            out[k] = static_cast<std::uint8_t>(byte);
        }
        left_ -= count;
        return true;
    }
    std::uint64_t remaining() const override { return left_; }
    bool failed() const override { return failed_; }

private:
    UnitReader reader_;
    BodyPlaces places_;
    std::uint64_t left_;
    bool failed_ = false;
};

} // namespace

HeadOutcome readHead(JobState& state, const std::string& password, const SampleUnits* layout)
{
    if (!cryptoReady())
        return HeadOutcome::NoMemory;
    PrefixReader reader(state, layout);
    if (!reader.open())
        return HeadOutcome::OpenFailed;
    Key placesKey;
    prefixPlacesKey(password, placesKey);
    std::uint8_t prefix[kPrefixBytes];
    if (!reader.read(placesKey, prefix))
        return HeadOutcome::Refused;
    Key master;
    if (!deriveMasterKey(password, prefix, master))
        return HeadOutcome::NoMemory;
    Opener opener;
    Head head;
    if (!openHead(state, layout, master, prefix, opener, head))
        return HeadOutcome::Refused;
    state.frameFormat = 2;
    state.frameKey = master.bytes;
    state.framePlacesKey = placesKey.bytes;
    wipeString(state.dataPath);
    state.dataPath = safeRecordedName(head.name);
    state.originalSize = static_cast<std::int64_t>(head.dataSize);
    return HeadOutcome::Done;
}

bool restoreInto(JobState& state, Services& ui, const SampleUnits* layout, File& out)
{
    PrefixReader reader(state, layout);
    if (!reader.open()) {
        showMessage(ui, state.carrierKind == CarrierKind::EncryptedFile ? msg::kVefOpenFailed
                                                                          : msg::kCarrierOpenFailed);
        return false;
    }
    Key master, placesKey;
    master.bytes = state.frameKey;
    placesKey.bytes = state.framePlacesKey;
    std::uint8_t prefix[kPrefixBytes];
    Opener opener;
    Head head;
    // The first record was opened before; the carrier changed since if it no longer opens.
    if (!reader.read(placesKey, prefix) || !openHead(state, layout, master, prefix, opener, head) ||
        head.dataSize != static_cast<std::uint64_t>(state.originalSize)) {
        showMessage(ui, msg::kWrongPassword);
        return false;
    }

    std::unique_ptr<SealedSource> body;
    if (state.carrierKind == CarrierKind::EncryptedFile) {
        body = std::make_unique<VefBody>(reader.file());
    } else if (state.carrierKind == CarrierKind::Text) {
        body = std::make_unique<TextBody>(*reader.text(), head.bodyLength);
    } else {
        Key bodyKey;
        deriveSubkey(master, kBodyPlacesKeyId, bodyKey);
        body = std::make_unique<SampleBody>(reader.file(), *layout, placesKey, bodyKey, head.bodyLength);
    }
    const auto progress = [&](std::uint64_t done) {
        ui.pumpMessages();
        ui.setProgress(percentOf(done, head.dataSize), done);
    };
    switch (restoreBody(*body, opener, head.dataSize, out, progress)) {
    case RestoreResult::Done:
        return true;
    case RestoreResult::Refused:
        showMessage(ui, msg::kWrongPassword);
        return false;
    case RestoreResult::ReadFailed:
        ui.showMessage(msg::kReadFailed, formatMessage(msg::kReadFailed, state.carrierPath, lastErrorText()),
                       kJobMessage);
        return false;
    case RestoreResult::WriteFailed:
        ui.showMessage(msg::kWriteFailed, formatMessage(msg::kWriteFailed, state.dataPath, lastErrorText()),
                       kJobMessage);
        return false;
    }
    return false;
}

bool restore(JobState& state, Services& ui, const SampleUnits* layout)
{
    WaitCursor wait(ui);
    ReplacementFile out;
    if (!out.create(state.dataPath)) {
        showFileMessage(ui, msg::kRestoreOpenFailed, FileAction::Create, state.dataPath, errno);
        return false;
    }
    if (!restoreInto(state, ui, layout, out.file()))
        return false;
    if (!out.finish()) {
        ui.showMessage(msg::kWriteFailed, formatMessage(msg::kWriteFailed, state.dataPath, lastErrorText()),
                       kJobMessage);
        return false;
    }
    if (!out.commit()) {
        showFileMessage(ui, msg::kRestoreOpenFailed, FileAction::Create, state.dataPath, errno);
        return false;
    }
    return true;
}

} // namespace velmoran::format2
