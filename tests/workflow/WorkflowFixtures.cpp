/*
 * Builds the job states that the workflow tests hand to the hide and unhide code for a raw
 * carrier, without going through the wizard pages. Both helpers read file sizes from disk, so the
 * files they name must exist before they are called.
 */
#include "WorkflowFixtures.h"

#include "Paths.h"

#include <filesystem>

namespace velmoran::test {

namespace {
// The header size both states give the raw carrier, so the first 54 bytes are not counted as
// samples.
constexpr std::int64_t kRawHeader = 54;
}

JobState rawHideState(const std::string& carrierPath, const std::string& dataPath, const std::string& password)
{
    JobState state;
    state.doHide = true;
    // An empty password turns encryption off, so the same helper serves hiding with and without a
    // password.
    state.doEncrypt = !password.empty();
    state.password = password;
    state.carrierKind = CarrierKind::Unsupported;
    state.carrierBits = 8;
    state.carrierHeaderSize = kRawHeader;
    // This overload of file_size throws std::filesystem::filesystem_error when the carrier does
    // not exist.
    state.carrierSize = static_cast<std::int64_t>(std::filesystem::file_size(carrierPath));
    state.carrierPath = carrierPath;
    state.carrierFileName = fileNameOf(carrierPath);
    state.dataPath = dataPath;
    state.dataFileName = fileNameOf(dataPath);
    state.originalSize = static_cast<std::int64_t>(std::filesystem::file_size(dataPath));
    return state;
}

JobState rawUnhideState(const std::string& carrierPath)
{
    JobState state;
    // The unhide state always expects a password, while the password itself is left empty here.
    state.doEncrypt = true;
    state.carrierKind = CarrierKind::Unsupported;
    state.carrierBits = 8;
    state.carrierHeaderSize = kRawHeader;
    state.carrierSize = static_cast<std::int64_t>(std::filesystem::file_size(carrierPath));
    state.carrierPath = carrierPath;
    state.carrierFileName = fileNameOf(carrierPath);
    return state;
}

void writeRawCarrier(const std::string& path, std::size_t size)
{
    writeFile(path, mixedData(size, 7));
}

} // namespace velmoran::test
