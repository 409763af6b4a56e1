/*
 * Connects the pages to the format-2 engine. measureStrongCompressedSize fills
 * state.compressedSize. checkStrongCarrier compares that size with a unit count from findUnits and
 * format2::countUnits. runStrongHideJob and runStrongUnhideJob choose the format2 job by carrier
 * kind. readAnyHiddenHeader tries the format-1.1 frame before format2::readHead.
 * readsWithoutPassword probes a separate JobState, so the caller's state is untouched.
 */
#include "StrongFormat.h"

#include "FirstBlockProbe.h"
#include "Format2Constants.h"
#include "Format2Jobs.h"
#include "Format2Stream.h"
#include "Format2Units.h"
#include "MessageIds.h"
#include "Messages.h"
#include "SampleRegion.h"
#include "SampleStream.h"
#include "StringTable.h"
#include "VefFormat.h"

#include <optional>

namespace velmoran {

bool measureStrongCompressedSize(JobState& state)
{
    state.compressedSize.reset();
    File data = File::openForReading(state.dataPath);
    if (!data.isOpen())
        return false;
    // A negative length is the failure result, and compressedSize then stays reset.
    const std::int64_t compressed = format2::compressedLength(data, static_cast<std::uint64_t>(state.originalSize));
    if (compressed < 0)
        return false;
    state.compressedSize = compressed;
    return true;
}

namespace {

// Where the units of the state's carrier are for format 2: at the places its headers give
// (`layout`), or, for PNG and FLAC, in its decoded samples (`layout` left empty). False for
// a kind that has none.
bool findUnits(const JobState& state, std::optional<SampleUnits>& layout)
{
    // Encoded carriers return true with layout left empty, so layoutOrNull later passes nullptr.
    if (isEncodedCarrier(state.carrierKind))
        return true;
    layout = findSampleUnits(state.carrierPath, state.carrierKind);
    return layout.has_value();
}

const SampleUnits* layoutOrNull(const std::optional<SampleUnits>& layout)
{
    return layout ? &*layout : nullptr;
}

} // namespace

MessageId checkStrongCarrier(JobState& state, Services& ui, bool* largeShare)
{
    if (largeShare != nullptr)
        *largeShare = false;
    if (!state.doHide) {
        // Encrypt-only: the size is measured for the summary, its result is ignored, and kNone
        // follows.
        measureStrongCompressedSize(state);
        return msg::kNone;
    }
    // A PNG or FLAC carrier is decoded whole to count its units.
    const PleaseWait box(ui, loadString(msg::kCheckingCarrierSize));
    const bool measured = measureStrongCompressedSize(state);
    // A text carrier passes once measured; no units are counted for it here.
    if (state.carrierKind == CarrierKind::Text)
        return msg::kNone;
    std::optional<SampleUnits> layout;
    if (!findUnits(state, layout))
        return msg::kStrongFormatCarrierUnsupported;
    // Only units at 1 to 254 carry, so the room is known after a pass over the carrier.
    // A carrier or a data file that cannot be read to its end is reported by the job.
    format2::UnitCount units;
    if (!measured || !format2::countUnits(state.carrierPath, state.carrierKind, layoutOrNull(layout), units))
        return msg::kNone;
    // Frame bits are (prefix + sealed body) × 8. A 100-byte frame is 800 bits: with 5000 usable it
    // fits, and because 800 > 5000/10 = 500 it sets largeShare.
    const std::uint64_t bits =
        8 * (format2::kPrefixBytes + format2::sealedBodyLength(static_cast<std::uint64_t>(*state.compressedSize)));
    if (bits > units.usable)
        return msg::kCarrierTooSmall;
    if (largeShare != nullptr)
        *largeShare = bits > units.usable / kStrongShareDivisor;
    return msg::kNone;
}

JobResult runStrongHideJob(JobState& state, Services& ui)
{
    const HideRequest request = hideRequestFor(state);
    if (!state.doHide)
        return format2::encryptToFile(request, ui);
    if (state.carrierKind == CarrierKind::Text)
        return format2::hideInText(request, ui);
    std::optional<SampleUnits> layout;
    if (!findUnits(state, layout)) {
        showMessage(ui, msg::kStrongFormatCarrierUnsupported);
        return JobResult::Failed;
    }
    return format2::hideInSamples(request, layoutOrNull(layout), ui);
}

HiddenHeaderOutcome readAnyHiddenHeader(JobState& state, const std::string& password)
{
    // Reset on every call, so a value left by an earlier source does not choose the unhide job.
    state.frameFormat = 1;
    std::optional<SampleUnits> layout;
    if (state.carrierKind == CarrierKind::EncryptedFile) {
        // A ".vef" whose major version is not format2::kVefMajor is read only as format 1.1. A
        // matching one goes straight to readHead with no layout.
        if (checkVefHeader(state.carrierPath).major != format2::kVefMajor)
            return readHiddenHeader(state, password);
    } else {
        const HiddenHeaderOutcome old = readHiddenHeader(state, password);
        // The format-1.1 result stands when the file cannot be opened, or when its header reads
        // and its first block inflates.
        if (old == HiddenHeaderOutcome::OpenFailed || (old == HiddenHeaderOutcome::Done && firstBlockInflates(state)))
            return old;
        // Without a password there is no format-2 frame to look for.
        if (password.empty())
            return old == HiddenHeaderOutcome::Done ? HiddenHeaderOutcome::Damaged : old;
        if (state.carrierKind != CarrierKind::Text && !findUnits(state, layout))
            return HiddenHeaderOutcome::WrongPassword;
    }
    switch (format2::readHead(state, password, layoutOrNull(layout))) {
    case format2::HeadOutcome::Done:
        return HiddenHeaderOutcome::Done;
    case format2::HeadOutcome::OpenFailed:
        return HiddenHeaderOutcome::OpenFailed;
    case format2::HeadOutcome::NoMemory:
        return HiddenHeaderOutcome::KeyUnavailable;
    case format2::HeadOutcome::Refused:
        break;
    }
    return HiddenHeaderOutcome::WrongPassword;
}

bool readsWithoutPassword(const JobState& state)
{
    // Only the carrier fields are copied, so nothing of the caller's password or data path reaches
    // the probe, and clearSecrets empties the probe afterwards.
    JobState probe;
    probe.carrierPath = state.carrierPath;
    probe.carrierKind = state.carrierKind;
    probe.carrierBits = state.carrierBits;
    probe.carrierHeaderSize = state.carrierHeaderSize;
    probe.carrierSize = state.carrierSize;
    probe.carrierSamples = state.carrierSamples;
    probe.doEncrypt = false;
    const bool reads = readHiddenHeader(probe, "") == HiddenHeaderOutcome::Done && firstBlockInflates(probe);
    clearSecrets(probe);
    return reads;
}

JobResult runStrongUnhideJob(JobState& state, Services& ui)
{
    std::optional<SampleUnits> layout;
    // A ".vef" and a text carrier go to restore with a null layout. Other kinds need units, and a
    // kind without them fails with the wrong-password message.
    if (state.carrierKind != CarrierKind::EncryptedFile && state.carrierKind != CarrierKind::Text &&
        !findUnits(state, layout)) {
        showMessage(ui, msg::kWrongPassword);
        return JobResult::Failed;
    }
    return format2::restore(state, ui, layoutOrNull(layout));
}

} // namespace velmoran
