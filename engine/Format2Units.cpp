/*
 * Provides passes over a carrier's units and counts them. With a layout, the units are read from
 * their fixed places in the file (FileUnits over UnitWindows); without one, a SampleReader decodes
 * them (DecodedUnits). UnitWindows walks runs of groups, where each group is groupBytes long and
 * begins with unitsPerGroup units. It reads through a window of kUnitWindowBytes that ends between
 * groups and hands out each batch either in place or gathered into a dense buffer. With a target
 * file, it scatters gathered units back and writes each window before moving on; in copy mode
 * finish() also carries the rest of the carrier over unchanged.
 */
#include "Format2Units.h"

#include "FileSystem.h"
#include "Format2Usable.h"
#include "SampleStream.h"

#include <algorithm>

namespace velmoran::format2 {
namespace {

// Samples a decoded carrier hands over per batch.
constexpr std::size_t kDecodedBatch = std::size_t{1} << 16;

// The carrier is shorter than its headers say (or became so since they were read).
constexpr const char* kEndsEarly = "it ends before its samples do";

// Moves the units of `groups` groups between the window, where each group is `Bytes`
// bytes long and starts with `Units` units, and a buffer that holds them side by side.
template <unsigned Bytes, unsigned Units, bool Gather>
void moveFixed(std::uint8_t* window, std::uint8_t* dense, std::uint64_t groups)
{
    // Gathering takes unit u of group g from window offset g*Bytes+u to dense offset g*Units+u,
    // and scattering does the reverse; for example, with Bytes 4 and Units 3, group 2 moves window
    // bytes 8 to 10 and dense bytes 6 to 8.
    for (std::uint64_t g = 0; g < groups; ++g)
        for (unsigned u = 0; u < Units; ++u) {
            if constexpr (Gather)
                dense[g * Units + u] = window[g * Bytes + u];
            else
                window[g * Bytes + u] = dense[g * Units + u];
        }
}

// The same for any group; the usual shapes get loops of fixed stride, which the compiler
// vectorises.
template <bool Gather>
void moveUnits(std::uint8_t* window, std::uint8_t* dense, std::uint64_t groups, unsigned bytes, unsigned units)
{
    // Shapes without a fixed instance fall through to the loop below, which moves the same bytes.
    if (bytes == 2 && units == 1)
        return moveFixed<2, 1, Gather>(window, dense, groups);
    if (bytes == 3 && units == 1)
        return moveFixed<3, 1, Gather>(window, dense, groups);
    if (bytes == 4 && units == 1)
        return moveFixed<4, 1, Gather>(window, dense, groups);
    if (bytes == 4 && units == 3)
        return moveFixed<4, 3, Gather>(window, dense, groups);
    for (std::uint64_t g = 0; g < groups; ++g)
        for (unsigned u = 0; u < units; ++u) {
            if constexpr (Gather)
                dense[g * units + u] = window[g * bytes + u];
            else
                window[g * bytes + u] = dense[g * units + u];
        }
}

class FileUnits : public UnitSource {
public:
    // windows_ refers to the members file_ and layout_, which are declared before it and so are
    // built first; reordering the fields would hand it unbuilt objects.
    FileUnits(File file, const SampleUnits& layout) : file_(std::move(file)), layout_(layout), windows_(file_, layout_)
    {
    }
    bool next(const std::uint8_t*& units, std::size_t& count) override
    {
        std::uint8_t* batch = nullptr;
        if (!windows_.next(batch, count))
            return false;
        units = batch;
        return true;
    }
    std::string error() const override { return windows_.readError(); }

private:
    File file_;
    SampleUnits layout_;
    UnitWindows windows_;
};

class DecodedUnits : public UnitSource {
public:
    explicit DecodedUnits(std::unique_ptr<SampleReader> reader) : reader_(std::move(reader)), batch_(kDecodedBatch) {}
    bool next(const std::uint8_t*& units, std::size_t& count) override
    {
        // A batch holds the low bytes of up to kDecodedBatch samples, and a count of 0 ends the
        // pass.
        count = reader_->readLowBytes(batch_.data(), batch_.size());
        units = batch_.data();
        return count > 0;
    }
    std::string error() const override { return reader_->error(); }

private:
    std::unique_ptr<SampleReader> reader_;
    SecureBuffer batch_;
};

} // namespace

std::unique_ptr<UnitSource> openUnits(const std::string& path, CarrierKind kind, const SampleUnits* layout,
                                      std::string& error)
{
    // Without a layout the units have no fixed file offsets, so the carrier is decoded.
    if (layout == nullptr) {
        auto reader = openSampleReader(kind, path, error);
        if (!reader)
            return nullptr;
        return std::make_unique<DecodedUnits>(std::move(reader));
    }
    File file = File::openForReading(path);
    if (!file.isOpen()) {
        error = lastErrorText();
        return nullptr;
    }
    return std::make_unique<FileUnits>(std::move(file), *layout);
}

bool countUnits(UnitSource& source, UnitCount& count)
{
    count = UnitCount{};
    const std::uint8_t* batch = nullptr;
    std::size_t length = 0;
    while (source.next(batch, length)) {
        count.units += length;
        count.usable += countUsable(batch, length);
    }
    // The counts cover whatever was read, even on failure; only failed() decides the result.
    return !source.failed();
}

bool countUnits(const std::string& path, CarrierKind kind, const SampleUnits* layout, UnitCount& count)
{
    std::string ignored;
    // The open error is dropped; a source that cannot be opened returns false.
    const auto source = openUnits(path, kind, layout, ignored);
    return source && countUnits(*source, count);
}

// When every byte of a group is a unit, the window is handed out directly and no gathered buffer
// is allocated.
UnitWindows::UnitWindows(File& source, const SampleUnits& layout, File* target)
    : source_(source), target_(target), layout_(layout), sideBySide_(layout.unitsPerGroup == layout.groupBytes),
      window_(kUnitWindowBytes), gathered_(sideBySide_ ? 0 : kUnitWindowBytes)
{
    // The end of the last run's groups; for example, start 44 with 3 runs of stride 1000 and 100
    // groups of 4 bytes gives 44 + 2000 + 400 = 2444.
    const std::int64_t unitsEnd = layout.runs == 0
                                      ? layout.start
                                      : layout.start + static_cast<std::int64_t>(layout.runs - 1) * layout.runStride +
                                            static_cast<std::int64_t>(layout.groupsPerRun * layout.groupBytes);
    // A copy goes through every byte of the carrier; a read or a change in place through
    // the bytes from the first unit to the last.
    if (copying()) {
        windowStart_ = windowEnd_ = 0;
        regionEnd_ = source.size();
        // A size that cannot be read is recorded as a read failure.
        if (regionEnd_ < 0)
            fail(lastErrorText());
    } else {
        windowStart_ = windowEnd_ = layout.start;
        regionEnd_ = unitsEnd;
    }
}

bool UnitWindows::fail(std::string why)
{
    // Only the first reason is kept.
    if (readError_.empty())
        readError_ = why.empty() ? "it cannot be read" : std::move(why);
    return false;
}

std::int64_t UnitWindows::cutAtGroup(std::int64_t end) const
{
    // Offsets before the units, or layouts without a positive stride, are left unchanged.
    if (end <= layout_.start || layout_.runStride <= 0)
        return end;
    const std::int64_t offset = end - layout_.start;
    const std::int64_t run = offset / layout_.runStride;
    const std::int64_t inRun = offset - run * layout_.runStride;
    if (static_cast<std::uint64_t>(run) < layout_.runs &&
        static_cast<std::uint64_t>(inRun) < layout_.groupsPerRun * layout_.groupBytes)
        return end - inRun % layout_.groupBytes;
    return end;
}

bool UnitWindows::load(std::int64_t start, std::int64_t end)
{
    windowStart_ = start;
    windowEnd_ = start;
    // The bounds are reset before reading, so a failed load leaves an empty window that flush()
    // does not write.
    const std::int64_t got = source_.readAt(window_.data(), static_cast<std::size_t>(end - start), start);
    if (got < 0)
        return fail(lastErrorText());
    if (got != end - start)
        return fail(kEndsEarly);
    windowEnd_ = end;
    return true;
}

bool UnitWindows::flush()
{
    if (target_ == nullptr || windowEnd_ == windowStart_)
        return true;
    if (!target_->writeAt(window_.data(), static_cast<std::size_t>(windowEnd_ - windowStart_), windowStart_)) {
        writeFailed_ = true;
        return false;
    }
    return true;
}

bool UnitWindows::advance()
{
    // The current window is written back before it is replaced.
    if (!flush())
        return false;
    // Needing more past the region means the file is shorter than its layout.
    if (windowEnd_ >= regionEnd_)
        return fail(kEndsEarly);
    const std::int64_t start = windowEnd_;
    std::int64_t end = std::min(regionEnd_, start + static_cast<std::int64_t>(kUnitWindowBytes));
    if (end < regionEnd_)
        end = cutAtGroup(end);
    return load(start, end);
}

void UnitWindows::keepBatch()
{
    // Scatters the previous gathered batch back into the window, so changes made to the dense
    // units reach the target when the window is flushed.
    if (gatheredGroups_ > 0 && target_ != nullptr)
        moveUnits<false>(gatheredFrom_, gathered_.data(), gatheredGroups_, layout_.groupBytes, layout_.unitsPerGroup);
    gatheredGroups_ = 0;
}

bool UnitWindows::next(std::uint8_t*& units, std::size_t& count)
{
    // The previous batch is put back before its window can be flushed or replaced.
    keepBatch();
    if (readFailed() || writeFailed_ || run_ >= layout_.runs)
        return false;
    const std::int64_t runStart = layout_.start + static_cast<std::int64_t>(run_) * layout_.runStride;
    const std::int64_t first = runStart + static_cast<std::int64_t>(group_ * layout_.groupBytes);
    // May advance over several windows when a gap between runs is wider than a window, flushing
    // each as it goes.
    while (first >= windowEnd_)
        if (!advance())
            return false;
    // Windows end between groups, so the batch is the run's groups up to the window's end.
    const std::uint64_t end =
        std::min(layout_.groupsPerRun, static_cast<std::uint64_t>(windowEnd_ - runStart) / layout_.groupBytes);
    // No whole group lies between `first` and the window's end, which means the file ends partway
    // through a group.
    if (end <= group_)
        return fail(kEndsEarly);
    const std::uint64_t groups = end - group_;
    std::uint8_t* from = window_.data() + (first - windowStart_);
    // Side by side, the batch points into the window itself, so changes land there directly.
    if (sideBySide_) {
        units = from;
        count = static_cast<std::size_t>(groups * layout_.groupBytes);
    } else {
        moveUnits<true>(from, gathered_.data(), groups, layout_.groupBytes, layout_.unitsPerGroup);
        gatheredFrom_ = from;
        gatheredGroups_ = groups;
        units = gathered_.data();
        count = static_cast<std::size_t>(groups * layout_.unitsPerGroup);
    }
    group_ = end;
    // A finished run moves on to group 0 of the next run.
    if (group_ == layout_.groupsPerRun) {
        ++run_;
        group_ = 0;
    }
    return true;
}

bool UnitWindows::finish()
{
    // The last batch is put back and the window flushed before anything further is copied.
    keepBatch();
    if (readFailed() || writeFailed_ || !flush())
        return false;
    windowStart_ = windowEnd_;
    if (!copying())
        return true;
    // The rest of the carrier, as it is.
    while (windowEnd_ < regionEnd_) {
        const std::int64_t start = windowEnd_;
        // Each remaining chunk is loaded and written back unchanged.
        if (!load(start, std::min(regionEnd_, start + static_cast<std::int64_t>(kUnitWindowBytes))) || !flush())
            return false;
    }
    windowStart_ = windowEnd_;
    return true;
}

} // namespace velmoran::format2
