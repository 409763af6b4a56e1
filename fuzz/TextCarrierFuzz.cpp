// The reading side of a text carrier: check value, frame header, then the unhide job.
#include "FuzzSupport.h"
#include "HeaderReader.h"
#include "UnhideJobs.h"

using namespace velmoran;

// The whole input is the carrier here: a text carrier is given no sample width or header size, so
// no leading bytes are taken off for geometry.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    JobState state;
    state.carrierKind = CarrierKind::Text;
    state.carrierPath = fuzz::writeInput("carrier.txt", data, size);
    const auto check = probeCheckValue(state);
    fuzz::require(check.has_value(), "an existing carrier has a check value");
    state.doEncrypt = *check != 42;
    if (readHiddenHeader(state, state.doEncrypt ? fuzz::kPassword : "") != HiddenHeaderOutcome::Done)
        return 0;
    fuzz::requireSafeName(state.dataPath);
    // The recorded name is only checked; the restore then goes to the private folder, whatever
    // name the input recorded.
    state.dataPath = fuzz::pathFor("restored");
    fuzz::QuietServices ui;
    fuzz::requireUnhideOutcome(unhideFromTextCarrier(state, ui), ui, state);
    return 0;
}
