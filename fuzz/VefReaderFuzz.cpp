// The reading side of a ".vef": header check, frame header, then the decryption job.
#include "FuzzSupport.h"
#include "HeaderReader.h"
#include "UnhideJobs.h"
#include "VefFormat.h"

using namespace velmoran;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    JobState state;
    state.carrierPath = fuzz::writeInput("input.vef", data, size);
    // Only a file whose header is judged valid goes on. There is no check value to probe: every
    // such file is read as encrypted and tried with the shared password.
    if (checkVefHeader(state.carrierPath).status != VefHeaderStatus::Valid)
        return 0;
    state.isEncryptedFile = true;
    state.carrierKind = CarrierKind::EncryptedFile;
    state.doEncrypt = true;
    if (readHiddenHeader(state, fuzz::kPassword) != HiddenHeaderOutcome::Done)
        return 0;
    fuzz::requireSafeName(state.dataPath);
    // As in the carrier targets, the recorded name is only checked, and the restore goes to the
    // private folder.
    state.dataPath = fuzz::pathFor("restored");
    fuzz::QuietServices ui;
    fuzz::requireUnhideOutcome(decryptFromFile(state, ui), ui, state);
    return 0;
}
