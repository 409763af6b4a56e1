#include "HeaderReader.h"

#include "Embedding.h"
#include "EncodedCarrierJobs.h"
#include "File.h"
#include "FormatConstants.h"
#include "FrameReader.h"
#include "SampleWidths.h"
#include "SecureMemory.h"
#include "TextLines.h"

#include <vector>

namespace velmoran {
namespace {
// The check value of a carrier whose samples are too narrow to hold a frame: not 42, so
// the pages ask for a password, which readHiddenHeader then refuses, as there is no
// frame to check it against.
constexpr std::uint8_t kNoFrameCheck = 0;
} // namespace

std::optional<std::uint8_t> probeCheckValue(const JobState& state)
{
    File file = File::openForReading(state.carrierPath);
    if (!file.isOpen())
        return std::nullopt;
    std::uint8_t check = 0;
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
    const int bits = state.carrierBits;
    // A picture of 4 bits per pixel is read as it is, but can hold no frame.
    if (!isSampleWidth(bits))
        return kNoFrameCheck;
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(bits), 0);
    if (file.readAt(samples.data(), samples.size(), state.carrierHeaderSize) < 0)
        return std::nullopt;
    extractBytes(samples.data(), samples.size(), bits, &check, 1);
    return check;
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
    const bool doEncrypt = state.doEncrypt;
    std::string name;
    StringWiper wipeName(name);
    std::uint32_t size = 0;
    FrameHeaderResult result = FrameHeaderResult::Damaged;
    std::int64_t offset = 0;

    if (state.carrierKind == CarrierKind::EncryptedFile) {
        RawSource source(file, kVefHeaderSize);
        result = readFrameHeader(source, state.cipher, password, doEncrypt, name, size);
        offset = source.position();
    } else if (isEncodedCarrier(state.carrierKind)) {
        std::string why;
        auto reader = openSampleReader(state.carrierKind, state.carrierPath, why);
        if (!reader)
            return HiddenHeaderOutcome::OpenFailed;
        EncodedSampleSource source(std::move(reader));
        result = readFrameHeader(source, state.cipher, password, doEncrypt, name, size);
        offset = source.position();
    } else if (state.carrierKind == CarrierKind::Text) {
        LineReader reader(file);
        TextSource source(reader);
        result = readFrameHeader(source, state.cipher, password, doEncrypt, name, size);
        offset = source.position();
    } else {
        const int bits = state.carrierBits;
        if (!isSampleWidth(bits))
            return HiddenHeaderOutcome::WrongPassword;
        SampleSource source(file, state.carrierHeaderSize, bits);
        result = readFrameHeader(source, state.cipher, password, doEncrypt, name, size);
        offset = source.position();
    }

    if (result == FrameHeaderResult::WrongPassword)
        return HiddenHeaderOutcome::WrongPassword;
    if (result == FrameHeaderResult::Damaged)
        return HiddenHeaderOutcome::Damaged;
    wipeString(state.dataPath);
    state.dataPath = safeRecordedName(name);
    state.originalSize = size;
    state.dataOffset = offset;
    return HiddenHeaderOutcome::Done;
}

} // namespace velmoran
