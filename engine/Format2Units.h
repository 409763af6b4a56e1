#pragma once

#include "CarrierKind.h"
#include "File.h"
#include "SampleUnits.h"
#include "SecureMemory.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace velmoran::format2 {

// Carrier bytes are read through one window of this size: memory stays the same whatever
// the carrier's size.
inline constexpr std::size_t kUnitWindowBytes = std::size_t{1} << 20;

// A carrier's units in file order, a batch at a time, for a pass that only reads them.
class UnitSource {
public:
    virtual ~UnitSource() = default;
    // The next batch; false at the end of the units, or when the carrier cannot be read
    // (then failed()).
    virtual bool next(const std::uint8_t*& units, std::size_t& count) = 0;
    bool failed() const { return !error().empty(); }
    // Why the carrier could not be read; empty while it could.
    virtual std::string error() const = 0;
};

// How many units a carrier has, and how many of them are usable.
struct UnitCount {
    std::uint64_t units = 0;
    std::uint64_t usable = 0;
};

// The units of the carrier at `path`: the bytes `layout` names (pictures, wave and voice
// files), or for PNG and FLAC, where `layout` is null, the low bytes of the decoded
// samples. Null, with the reason in `error`, when the file cannot be opened, or decoded
// from its start.
std::unique_ptr<UnitSource> openUnits(const std::string& path, CarrierKind kind, const SampleUnits* layout,
                                      std::string& error);

// The units of the source's remaining batches, counted in one pass; false when the
// carrier cannot be read to its end.
bool countUnits(UnitSource& source, UnitCount& count);

// The same for the carrier at `path`, opened for this pass; false also when it cannot be
// opened.
bool countUnits(const std::string& path, CarrierKind kind, const SampleUnits* layout, UnitCount& count);

// A carrier file's units, window by window, one batch per stretch of whole groups within
// one run and one window: in the window itself where the units lie side by side (24-bit
// pictures, 8-bit sounds), else gathered into a buffer. With a target, each batch is
// written back as the next is asked for: into a new file, which gets every byte of the
// carrier, changed or not; or, when the target is the carrier itself, in place, where only
// the windows that hold units are written.
class UnitWindows {
public:
    UnitWindows(File& source, const SampleUnits& layout, File* target = nullptr);

    // The next batch, to read and, with a target, change; false at the end of the units
    // or after a failure.
    bool next(std::uint8_t*& units, std::size_t& count);
    // Writes back the last batch and, into a new file, the rest of the carrier; false on a
    // failure.
    bool finish();
    bool readFailed() const { return !readError_.empty(); }
    bool writeFailed() const { return writeFailed_; }
    // Why the carrier could not be read; empty while it could.
    const std::string& readError() const { return readError_; }
    // The carrier's bytes gone through.
    std::int64_t done() const { return windowStart_; }

private:
    bool copying() const { return target_ != nullptr && target_ != &source_; }
    // Writes the window to the target, loads the next one (never ending inside a group).
    bool advance();
    bool load(std::int64_t start, std::int64_t end);
    bool flush();
    std::int64_t cutAtGroup(std::int64_t end) const;
    void keepBatch();
    bool fail(std::string why);

    File& source_;
    File* target_;
    const SampleUnits& layout_;
    bool sideBySide_;
    std::int64_t regionEnd_;
    SecureBuffer window_;
    SecureBuffer gathered_;
    std::int64_t windowStart_;
    std::int64_t windowEnd_;
    std::uint64_t run_ = 0;                // where the next batch starts: its run
    std::uint64_t group_ = 0;              // and its group in that run
    std::uint8_t* gatheredFrom_ = nullptr; // the window bytes of the gathered batch
    std::uint64_t gatheredGroups_ = 0;
    std::string readError_;
    bool writeFailed_ = false;
};

} // namespace velmoran::format2
