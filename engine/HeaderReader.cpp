#include "HeaderReader.h"

#include "Embedding.h"
#include "EncodedCarrierJobs.h"
#include "File.h"
#include "FormatConstants.h"
#include "FrameReader.h"
#include "SampleRunStream.h"
#include "SampleWidths.h"
#include "SecureMemory.h"
#include "TextLines.h"

#include <array>
#include <vector>

namespace velmoran {
namespace {
// The check value of a carrier whose samples are too narrow to hold a frame: not 42, so
// the pages ask for a password, which readHiddenHeader then refuses, as there is no
// frame to check it against.
constexpr std::uint8_t kNoFrameCheck = 0;

bool sameLayout(const SampleLayout& a, const SampleLayout& b)
{
    if (a.bits != b.bits || a.count != b.count)
        return false;
    for (std::size_t k = 0; k < a.count; ++k)
        if (a.spans[k].begin != b.spans[k].begin || a.spans[k].end != b.spans[k].end)
            return false;
    return true;
}

// Where a sample carrier's frame may lie, in the order tried: the sample runs its own
// headers name (where hiding puts it now), then the fixed offset where earlier programs
// put it, so that their carriers still restore. Only layouts of a usable width count.
struct FrameCandidates {
    std::array<SampleLayout, 2> layouts;
    std::array<bool, 2> atFixedOffset{};
    std::size_t count = 0;
};

FrameCandidates frameCandidates(const JobState& state, std::int64_t fileSize)
{
    FrameCandidates c;
    const SampleLayout own = hidingLayout(state, fileSize);
    const SampleLayout fixed = fixedOffsetLayout(state, fileSize);
    if (isSampleWidth(own.bits)) {
        c.layouts[c.count] = own;
        c.atFixedOffset[c.count++] = !state.carrierSamples.known();
    }
    if (state.carrierSamples.known() && isSampleWidth(fixed.bits) && !sameLayout(own, fixed)) {
        c.layouts[c.count] = fixed;
        c.atFixedOffset[c.count++] = true;
    }
    return c;
}

std::optional<std::uint8_t> checkValueIn(File& file, const SampleLayout& layout)
{
    std::vector<std::uint8_t> samples(layout.bits, 0);
    SampleRunStream stream(file, layout);
    if (stream.readAt(samples.data(), samples.size(), 0) < 0)
        return std::nullopt;
    std::uint8_t check = 0;
    extractBytes(samples.data(), samples.size(), layout.bits, &check, 1);
    return check;
}

struct HeaderFields {
    std::string name;
    std::uint32_t size = 0;
    std::int64_t offset = 0;
    ~HeaderFields() { wipeString(name); }
};

// Reads the frame's header from `source` and, when the check value matches, its first
// block with a copy of the cipher: only a block that decompresses to the length the
// header promises proves that the frame is where it was looked for.
FrameHeaderResult readHeaderAndProve(FrameSource& source, JobState& state, const std::string& password,
                                     HeaderFields& fields, bool& proved)
{
    const FrameHeaderResult result =
        readFrameHeader(source, state.cipher, password, state.doEncrypt, fields.name, fields.size);
    proved = false;
    if (result != FrameHeaderResult::Done)
        return result;
    fields.offset = source.position();
    proved = firstBlockDecompresses(source, state.cipher, fields.size);
    return result;
}

} // namespace

std::optional<std::uint8_t> probeCheckValue(const JobState& state)
{
    File file = File::openForReading(state.carrierPath);
    if (!file.isOpen())
        return std::nullopt;
    std::uint8_t check = 0;
    if (state.carrierKind == CarrierKind::EncryptedFile) {
        if (file.readAt(&check, 1, kVefHeaderSize) != 1)
            return std::nullopt;
        return check;
    }
    if (isEncodedCarrier(state.carrierKind)) {
        std::string why;
        auto reader = openSampleReader(state.carrierKind, state.carrierPath, why);
        if (!reader)
            return std::nullopt;
        EncodedSampleSource source(std::move(reader));
        source.take(&check, 1);
        return check;
    }
    if (state.carrierKind == CarrierKind::Text) {
        LineReader reader(file);
        std::string line;
        reader.nextTail(line, kTextBitsPerLine);
        if (reader.failed())
            return std::nullopt;
        extractBytes(line, &check, 1);
        return check;
    }
    const FrameCandidates candidates = frameCandidates(state, file.size());
    // A picture of 4 bits per pixel is read as it is, but can hold no frame.
    if (candidates.count == 0)
        return kNoFrameCheck;
    // A frame written without a password may lie in either place.
    std::optional<std::uint8_t> first;
    for (std::size_t k = 0; k < candidates.count; ++k) {
        const auto value = checkValueIn(file, candidates.layouts[k]);
        if (!value)
            return std::nullopt;
        if (*value == kNoPasswordCheck)
            return value;
        if (!first)
            first = value;
    }
    return first;
}

std::string safeRecordedName(const std::string& recorded)
{
    const auto slash = recorded.find_last_of("/\\");
    const std::string last = slash == std::string::npos ? recorded : recorded.substr(slash + 1);
    std::string name;
    for (const char c : last) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 32 && b != 127)
            name.push_back(c);
    }
    if (name.empty() || name == "." || name == "..")
        return "restored-file";
    return name;
}

HiddenHeaderOutcome readHiddenHeader(JobState& state, const std::string& password)
{
    File file = File::openForReading(state.carrierPath);
    if (!file.isOpen())
        return HiddenHeaderOutcome::OpenFailed;
    HeaderFields fields;
    FrameHeaderResult result = FrameHeaderResult::Damaged;

    // A password that passes the one-byte check by chance deciphers the blocks to noise:
    // the first block must decompress before anything is restored.
    bool proved = false;
    if (state.carrierKind == CarrierKind::EncryptedFile) {
        RawSource source(file, kVefHeaderSize);
        result = readHeaderAndProve(source, state, password, fields, proved);
    } else if (isEncodedCarrier(state.carrierKind)) {
        std::string why;
        auto reader = openSampleReader(state.carrierKind, state.carrierPath, why);
        if (!reader)
            return HiddenHeaderOutcome::OpenFailed;
        EncodedSampleSource source(std::move(reader));
        result = readHeaderAndProve(source, state, password, fields, proved);
    } else if (state.carrierKind == CarrierKind::Text) {
        LineReader reader(file);
        TextSource source(reader);
        result = readHeaderAndProve(source, state, password, fields, proved);
    } else {
        const FrameCandidates candidates = frameCandidates(state, file.size());
        if (candidates.count == 0)
            return HiddenHeaderOutcome::WrongPassword;
        // The first place whose first block proves the frame wins; a header that could be
        // read without a proof means a wrong password or damaged data.
        std::optional<std::size_t> chosen;
        bool headerRead = false;
        bool checkDiffered = false;
        for (std::size_t k = 0; k < candidates.count; ++k) {
            SampleRunStream samples(file, candidates.layouts[k]);
            SampleSource source(samples, 0, candidates.layouts[k].bits);
            HeaderFields tried;
            bool here = false;
            const FrameHeaderResult found = readHeaderAndProve(source, state, password, tried, here);
            if (found == FrameHeaderResult::Done && here) {
                chosen = k;
                break;
            }
            headerRead = headerRead || found == FrameHeaderResult::Done;
            checkDiffered = checkDiffered || found == FrameHeaderResult::WrongPassword;
        }
        if (!chosen)
            return checkDiffered && !headerRead ? HiddenHeaderOutcome::WrongPassword : HiddenHeaderOutcome::Damaged;
        // The chosen place's header once more, so that the cipher stands where its blocks begin.
        SampleRunStream samples(file, candidates.layouts[*chosen]);
        SampleSource source(samples, 0, candidates.layouts[*chosen].bits);
        result = readFrameHeader(source, state.cipher, password, state.doEncrypt, fields.name, fields.size);
        fields.offset = source.position();
        state.frameAtFixedOffset = candidates.atFixedOffset[*chosen];
        proved = true;
    }

    if (result == FrameHeaderResult::WrongPassword)
        return HiddenHeaderOutcome::WrongPassword;
    if (result == FrameHeaderResult::Damaged || !proved)
        return HiddenHeaderOutcome::Damaged;
    wipeString(state.dataPath);
    state.dataPath = safeRecordedName(fields.name);
    state.originalSize = fields.size;
    state.dataOffset = fields.offset;
    return HiddenHeaderOutcome::Done;
}

} // namespace velmoran
