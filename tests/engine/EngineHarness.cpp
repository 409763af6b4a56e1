/*
 * Drives the engine from tests with the state the pages would leave. runHide fills a JobState from
 * a Carrier and two existing files, then passes the request built from it to the hide job.
 * runUnhide fills a JobState, settles whether the data is encrypted, and reads the hidden header.
 * Only after the header is read does it run the matching unhide job into the chosen output path.
 * lineCountOf gives the size a text carrier is measured in.
 */
#include "EngineHarness.h"

#include "HeaderReader.h"
#include "HideJobs.h"
#include "Paths.h"
#include "TempDir.h"
#include "UnhideJobs.h"

#include <filesystem>

namespace velmoran::test {

JobResult runHide(const Carrier& carrier, const std::string& carrierPath, const std::string& dataPath,
            const std::string& password, RecordingServices& ui)
{
    JobState state;
    state.doEncrypt = !password.empty();
    // An encrypted-file carrier only encrypts; every other kind hides.
    state.doHide = carrier.kind != CarrierKind::EncryptedFile;
    state.carrierKind = carrier.kind;
    state.carrierBits = static_cast<std::uint8_t>(carrier.bits);
    state.carrierHeaderSize = carrier.headerSize;
    state.dataPath = dataPath;
    state.dataFileName = fileNameOf(dataPath);
    state.originalSize = static_cast<std::int64_t>(std::filesystem::file_size(dataPath));
    state.carrierPath = carrierPath;
    // Text carriers are sized in lines and others in bytes. A text carrier not yet on disk counts
    // as 0 lines, and an encrypted file gets no carrier size at all.
    if (carrier.kind == CarrierKind::Text)
        state.carrierSize = std::filesystem::exists(carrierPath) ? lineCountOf(readFile(carrierPath)) : 0;
    else if (carrier.kind != CarrierKind::EncryptedFile)
        state.carrierSize = static_cast<std::int64_t>(std::filesystem::file_size(carrierPath));
    state.password = password;
    return runHideJobFor(hideRequestFor(state), state.cipher, ui);
}

UnhideResult runUnhide(const Carrier& carrier, const std::string& sourcePath, const std::string& outPath,
                       const std::string& password, RecordingServices& ui)
{
    UnhideResult result;
    JobState state;
    state.carrierPath = sourcePath;
    state.carrierKind = carrier.kind;
    state.carrierBits = static_cast<std::uint8_t>(carrier.bits);
    state.carrierHeaderSize = carrier.headerSize;
    state.isEncryptedFile = carrier.kind == CarrierKind::EncryptedFile;
    if (state.isEncryptedFile) {
        state.doEncrypt = true;
    } else {
        // Without a check value nothing was found, so the result is returned with headerRead still
        // false.
        const auto check = probeCheckValue(state);
        if (!check)
            return result;
        // Any check value other than 42 turns decryption on.
        state.doEncrypt = *check != 42;
    }
    if (readHiddenHeader(state, password) != HiddenHeaderOutcome::Done)
        return result;
    result.headerRead = true;
    // Reading the header leaves the recorded name in dataPath, so it is saved here before dataPath
    // is pointed at outPath.
    result.recordedName = state.dataPath;
    result.recordedSize = state.originalSize;
    state.dataPath = outPath;
    JobResult job = JobResult::Failed;
    if (state.isEncryptedFile)
        job = decryptFromFile(state, ui);
    else if (carrier.kind == CarrierKind::Text)
        job = unhideFromTextCarrier(state, ui);
    else
        job = unhideFromBinaryCarrier(state, ui);
    result.restored = job == JobResult::Done;
    return result;
}

std::int64_t lineCountOf(const std::vector<std::uint8_t>& text)
{
    std::int64_t ends = 0;
    // Starts at 1 so that k - 1 is always valid; only CR LF pairs count, never a lone LF.
    // "a\r\nb\r\nc\r\n" has 3 such ends and gives 2.
    for (std::size_t k = 1; k < text.size(); ++k)
        if (text[k] == '\n' && text[k - 1] == '\r')
            ++ends;
    // Text with no CR LF, or with just one, measures 0 lines.
    return ends > 0 ? ends - 1 : 0;
}

} // namespace velmoran::test
